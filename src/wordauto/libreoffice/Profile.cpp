#include "wordauto/libreoffice/Profile.h"

#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace lo {

using wordauto::WordError;

namespace {

// The system's text for errno.
QString ErrorText() { return QString::fromLocal8Bit(std::strerror(errno)); }

constexpr const char* kDraftPrefix = ".scrivona-lo-draft-";

bool IsOurFolderName(const QString& name) {
  const QString prefix = QLatin1String(kProfilePrefix);
  if (!name.startsWith(prefix) || name.size() != prefix.size() + 32) return false;
  for (QChar c : name.mid(prefix.size())) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

bool IsDraftName(const QString& name) {
  return name.startsWith(QLatin1String(kDraftPrefix)) && name.size() == int(std::strlen(kDraftPrefix)) + 6;
}

}  // namespace

QStringList TemporaryFolders() {
  // Not QDir::tempPath(): for a TMPDIR that doesn't exist it is "", which
  // would put the folder at the root.
  QStringList folders;
  const QString named = qEnvironmentVariable("TMPDIR");
  if (!named.isEmpty()) {
    const QFileInfo info(QDir::cleanPath(named));
    const QString folder = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (folder != QStringLiteral("/")) folders << folder;
  }
  const QString tmp = QStringLiteral("/tmp");
  if (!folders.contains(tmp)) folders << tmp;
  return folders;
}

QString RandomName() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString name;
  for (quint32 w : words) name += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
  return name;
}

std::unique_ptr<Profile> Profile::Create(const Preparation& prepare) {
  QStringList causes;
  for (const QString& temp : TemporaryFolders()) {
    try {
      std::unique_ptr<Profile> profile = CreateIn(temp);
      if (prepare) prepare(*profile);
      return profile;
    } catch (const WordError& error) {
      // A folder made before its preparation failed went with `profile`.
      causes << QStringLiteral("%1: %2").arg(temp, error.text());
    }
  }
  throw WordError(QStringLiteral("No temporary folder can hold LibreOffice Writer's private files (%1).")
                      .arg(causes.join(QStringLiteral("; "))),
                  WordError::Kind::NoTemporaryFolder);
}

std::unique_ptr<Profile> Profile::CreateIn(const QString& temp) {
  // The folder is made and locked under a name the stale-profile sweep never
  // looks at, and only then given its final name, so that a folder of the
  // final naming always has a lock file that its owner already holds.
  QByteArray draft = QFile::encodeName(temp + u'/' + QLatin1String(kDraftPrefix) + QStringLiteral("XXXXXX"));
  if (!mkdtemp(draft.data())) throw WordError(ErrorText());  // mkdtemp makes it mode 0700
  const QByteArray lockPath = draft + '/' + kLockFileName;
  const int fd = open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const QString error = ErrorText();
    if (fd >= 0) close(fd);
    QDir(QFile::decodeName(draft)).removeRecursively();
    throw WordError(error);
  }
  for (int attempt = 0;; ++attempt) {
    const QString root = temp + u'/' + QLatin1String(kProfilePrefix) + RandomName();
    if (renameat2(AT_FDCWD, draft.constData(), AT_FDCWD, QFile::encodeName(root).constData(), RENAME_NOREPLACE) == 0) {
      std::unique_ptr<Profile> profile(new Profile(root, fd));
      // The engine's temporary folder is part of what the folder must hold.
      if (mkdir(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 0700) != 0) throw WordError(ErrorText());
      return profile;
    }
    if (errno != EEXIST || attempt == 3) {
      const QString error = ErrorText();
      QDir(QFile::decodeName(draft)).removeRecursively();
      close(fd);
      throw WordError(error);
    }
  }
}

Profile::~Profile() { Remove(); }

QString Profile::UserInstallation() const { return root_ + QStringLiteral("/user"); }

QString Profile::TemporaryFolder() const {
  QString folder = root_ + QStringLiteral("/tmp");
  QDir().mkpath(folder);
  return folder;
}

void Profile::RecordPipeName(const QString& pipeName) const {
  QFile pipe(root_ + u'/' + QLatin1String(kPipeFileName));
  if (pipe.open(QIODevice::WriteOnly)) pipe.write(pipeName.toLatin1());
}

void Profile::Remove() {
  if (lockFd_ < 0) return;
  QDir(root_).removeRecursively();
  close(lockFd_);
  lockFd_ = -1;
}

namespace {

void RemoveStaleProfilesIn(const QString& temp) {
  const QStringList names =
      QDir(temp).entryList({QLatin1String(kProfilePrefix) + u'*', QLatin1String(kDraftPrefix) + u'*'},
                           QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
  for (const QString& name : names) {
    const bool draft = IsDraftName(name);
    if (!draft && !IsOurFolderName(name)) continue;
    const QString root = temp + u'/' + name;
    const QByteArray rootPath = QFile::encodeName(root);
    struct stat st {};
    if (lstat(rootPath.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
    const QByteArray lockPath = rootPath + '/' + kLockFileName;
    const int fd = open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      // Named folders get their lock before their name: one without a lock
      // file is what an interrupted removal left. A draft gets its lock just
      // after it is made, so only an old one without a lock is left over.
      if (errno == ENOENT && (!draft || time(nullptr) - st.st_mtime > 60)) QDir(root).removeRecursively();
      continue;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Its engine died with the run (it was the run's child): its pipes go
      // with the folder.
      if (!draft) {
        QFile pipe(root + u'/' + QLatin1String(kPipeFileName));
        const QString pipeName = pipe.open(QIODevice::ReadOnly) ? QString::fromLatin1(pipe.readAll()) : QString();
        RemovePipes(root + QStringLiteral("/user"), pipeName);
      }
      QDir(root).removeRecursively();
    }
    close(fd);
  }
}

}  // namespace

bool IsProfileFolder(const QString& root) { return IsOurFolderName(QFileInfo(root).fileName()); }

bool IsLiveProfile(const QString& root) {
  const int fd = open(QFile::encodeName(root + u'/' + QLatin1String(kLockFileName)).constData(),
                      O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // flock locks belong to an open file: this one is refused while any other
  // holds the lock, this process's own included.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

void RemoveStaleProfiles() {
  for (const QString& temp : TemporaryFolders()) RemoveStaleProfilesIn(temp);
}

QString PipePath(const QString& pipeName, const QString& folder) {
  return QStringLiteral("%1/OSL_PIPE_%2_%3").arg(folder, QString::number(getuid()), pipeName);
}

void RemovePipes(const QString& userInstallation, const QString& pipeName) {
  // The engine names the second pipe "SingleOfficeIPC_" and the MD5 of the
  // profile URL's UTF-16 text, each byte in hex without a leading zero.
  const QString url = FileUrl(userInstallation);
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray(reinterpret_cast<const char*>(url.utf16()), url.size() * 2), QCryptographicHash::Md5);
  QString hash;
  for (const char byte : digest) hash += QString::number(static_cast<unsigned char>(byte), 16);
  QStringList names{QStringLiteral("SingleOfficeIPC_") + hash};
  if (!pipeName.isEmpty()) names << pipeName;
  for (const QString& folder : {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
    for (const QString& name : names) {
      const QByteArray path = QFile::encodeName(PipePath(name, folder));
      struct stat st {};
      if (lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid()) unlink(path.constData());
    }
  }
}

}  // namespace lo
