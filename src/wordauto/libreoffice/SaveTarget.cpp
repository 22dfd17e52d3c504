#include "wordauto/libreoffice/SaveTarget.h"

#include "wordauto/WordError.h"
#include "wordauto/libreoffice/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/statvfs.h>
#include <unistd.h>

namespace lo {

namespace {

// The fields of a lock file: the office's user name, the system's user
// name, the host, the time, the URL of the holder's profile, each ended by a
// comma and the last by a semicolon, with '\' escaping those three.
QStringList LockFields(const QByteArray& contents) {
  const QString text = QString::fromUtf8(contents);
  QStringList fields;
  QString field;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\\' && i + 1 < text.size()) {
      field += text.at(++i);
    } else if (c == u',' || c == u';') {
      fields << field;
      field.clear();
      if (c == u';') break;
    } else {
      field += c;
    }
  }
  return fields;
}

QString LockPath(const QFileInfo& file) {
  return file.absolutePath() + QStringLiteral("/.~lock.") + file.fileName() + u'#';
}

// The private folder of this program's instance that holds a lock, or
// nothing when the holder is another program.
QString HoldersProfileFolder(const QStringList& fields) {
  // The holder's profile: for an engine of this program's, a folder inside
  // its private folder.
  QString root = fields.size() >= 5 ? QUrl(fields.at(4)).toLocalFile() : QString();
  while (!root.isEmpty() && root != QStringLiteral("/") && !IsProfileFolder(root)) root = QFileInfo(root).path();
  return IsProfileFolder(root) ? root : QString();
}

QStringList ReadLock(const QString& path) {
  QFile lock(path);
  return lock.open(QIODevice::ReadOnly) ? LockFields(lock.read(4096)) : QStringList();
}

}  // namespace

void ClearStaleLock(const QString& target) {
  const QFileInfo file(target);
  const QString lockPath = LockPath(file);
  if (!QFileInfo::exists(lockPath)) return;
  const QStringList fields = ReadLock(lockPath);
  const QString root = HoldersProfileFolder(fields);
  if (!root.isEmpty() && !IsLiveProfile(root)) {
    QFile::remove(lockPath);
    return;
  }
  const QString who = fields.size() >= 3 && !fields.at(1).isEmpty()
                          ? QStringLiteral(" (by %1 on %2)").arg(fields.at(1), fields.at(2))
                          : QString();
  throw wordauto::WordError(QStringLiteral("%1 is open in another program%2.").arg(file.fileName(), who),
                            wordauto::WordError::Kind::SaveRefused);
}

QString RefusalCause(const QString& target) {
  const QFileInfo file(target);
  const QString folder = QDir::toNativeSeparators(file.absolutePath());
  const QFileInfo parent(file.absolutePath());
  if (parent.exists() && !parent.isDir()) return QStringLiteral("%1 is a file, not a folder.").arg(folder);
  if (!parent.exists()) return QStringLiteral("The folder %1 no longer exists.").arg(folder);
  if (file.isDir()) return QStringLiteral("%1 is a folder.").arg(file.fileName());
  const QByteArray folderName = QFile::encodeName(file.absolutePath());
  struct statvfs fs {};
  const bool measured = statvfs(folderName.constData(), &fs) == 0;
  if ((measured && (fs.f_flag & ST_RDONLY)) || access(folderName.constData(), W_OK | X_OK) != 0)
    return QStringLiteral("The folder %1 can't be written to.").arg(folder);
  if (file.exists() && access(QFile::encodeName(file.absoluteFilePath()).constData(), W_OK) != 0)
    return QStringLiteral("%1 is write-protected.").arg(file.fileName());
  // Less room than the smallest letter takes.
  if (measured && static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 64ULL * 1024)
    return QStringLiteral("The disk is full.");
  return {};
}

SaveLeftovers::SaveLeftovers(const QString& target, const QString& profileRoot)
    : folder_(QFileInfo(target).absolutePath()),
      lock_(LockPath(QFileInfo(target))),
      profileRoot_(profileRoot),
      before_(Current()) {}

QStringList SaveLeftovers::Current() const {
  return QDir(folder_).entryList({QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

void SaveLeftovers::RemoveNew() const {
  for (const QString& name : Current()) {
    if (!before_.contains(name)) QFile::remove(folder_ + u'/' + name);
  }
  // The lock that this instance took for the save: it names the instance's
  // profile, or names nothing yet when the engine died as it made it.
  if (profileRoot_.isEmpty() || !QFileInfo::exists(lock_)) return;
  const QStringList fields = ReadLock(lock_);
  const QString holder = HoldersProfileFolder(fields);
  if (fields.isEmpty() ||
      (!holder.isEmpty() && QFileInfo(holder).canonicalFilePath() == QFileInfo(profileRoot_).canonicalFilePath()))
    QFile::remove(lock_);
}

}  // namespace lo
