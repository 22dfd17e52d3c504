#pragma once
// An engine's private profile, and the engine's pipes.
//
// Each instance runs in a folder of its own under a temporary folder, named
// "scrivona-lo-" and 32 random hex digits, mode 0700. The temporary folder is
// the one TMPDIR names, or /tmp when TMPDIR is unset or its folder can't hold
// the instance (it doesn't exist, is read-only or full); never the
// file-system root. The folder holds a lock file that the live program keeps
// locked (flock) for the instance's whole life, and the engine's user
// profile. A folder of this naming, owned by this user, whose lock nobody
// holds belongs to a run that died; the next start removes it, in every
// folder an instance can run in. (A folder is made and locked under a draft
// name first, and only then renamed, so no sweep ever sees a named folder
// before its lock.)

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace lo {

// The private folders of instances, in the temporary folder.
inline constexpr const char* kProfilePrefix = "scrivona-lo-";
inline constexpr const char* kLockFileName = "instance.lock";
// The name of the engine's pipe, kept in the folder for the sweep.
inline constexpr const char* kPipeFileName = "pipe";

class Profile {
 public:
  // What a new folder gets before its engine starts. It throws WordError when
  // the folder can't hold it, with the cause as its text, as the system words
  // it ("No space left on device").
  using Preparation = std::function<void(const Profile&)>;

  // A new locked folder, prepared, in the first of TemporaryFolders() that
  // can hold it; a folder that fails on the way is removed again. When none
  // can, throws WordError of the kind NoTemporaryFolder, whose text names
  // each folder tried and its cause.
  static std::unique_ptr<Profile> Create(const Preparation& prepare = {});
  ~Profile();  // removes the folder, then releases the lock
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  const QString& Root() const { return root_; }
  QString UserInstallation() const;  // the engine's profile folder
  // The engine's temporary folder: inside this one, so that the files a
  // killed engine leaves go with the folder.
  QString TemporaryFolder() const;
  // Keeps the name of the pipe the engine accepts on, for the sweep that
  // finds the folder after a dead run.
  void RecordPipeName(const QString& pipeName) const;
  void Remove();

 private:
  Profile(QString root, int lockFd) : root_(std::move(root)), lockFd_(lockFd) {}
  // A new locked folder in `temp`, or throws WordError with the cause.
  static std::unique_ptr<Profile> CreateIn(const QString& temp);
  QString root_;
  int lockFd_;
};

// The folders an instance's folder can be made in, in the order they are
// tried: the one TMPDIR names (absolute and without symbolic links when it
// exists), when it is set and not the file-system root, then /tmp.
QStringList TemporaryFolders();

// Removes the folders of dead runs from each of TemporaryFolders().
void RemoveStaleProfiles();

// Whether a folder is the private folder of an instance of this program's
// (by its name), and whether that instance still runs (its lock is held).
bool IsProfileFolder(const QString& root);
bool IsLiveProfile(const QString& root);

// A random name of 128 bits, as 32 hex digits.
QString RandomName();

// The Unix socket the engine makes for a pipe of this name. Pipes live in
// /tmp whatever TMPDIR says.
QString PipePath(const QString& pipeName, const QString& folder = QStringLiteral("/tmp"));

// The engine leaves its two pipes behind when it is killed: the one it
// accepts on, and the one its instances of the same profile find each other
// by, named after the profile's URL. Once the engine has ended, this removes
// the two of this profile folder and pipe name (pipeName may be empty), when
// they are sockets of this user.
void RemovePipes(const QString& userInstallation, const QString& pipeName);

}  // namespace lo
