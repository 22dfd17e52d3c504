#include "letter/LetterFile.h"

#include "letter/readers/ReadersModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace letter {

namespace {

using Failure = LetterFileFailure;

// How much of the file's start is looked at for what kind of file it is.
constexpr qint64 kHeadSize = 1024;

// ---- the file's bytes ----

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends what `fd` gives until `bytes` holds `size` bytes or the file ends;
// false when a read fails.
bool ReadUpTo(int fd, qint64 size, QByteArray& bytes) {
  while (bytes.size() < size) {
    const qsizetype had = bytes.size();
    const qsizetype chunk = std::min<qint64>(size - had, 1 << 20);
    bytes.resize(had + chunk);
    const ssize_t got = ::read(fd, bytes.data() + had, std::size_t(chunk));
    if (got < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    bytes.resize(had + std::max<ssize_t>(got, 0));
    if (got < 0) return false;
    if (got == 0) break;
  }
  return true;
}

bool IsPdf(const QByteArray& head) {
  // Readers take a PDF whose header comes after some bytes of other matter;
  // a zip starts with its own signature.
  return !head.startsWith("PK") && head.left(kHeadSize).contains("%PDF-");
}

const QByteArray kCompoundFileSignature = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

// The file's bytes, up to the limit: the kind of failure, or nothing when
// `bytes` holds the whole file. A PDF is told by its start, whatever its size.
// Nothing but a regular file is read, and its opening never waits (a named
// pipe has no writer).
std::optional<Failure> ReadFileBytes(const QString& path, QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  if (name.isEmpty()) return Failure::Missing;
  const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Failure::Missing;
    return errno == EISDIR ? Failure::Folder : Failure::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failure::Unreadable;
  if (S_ISDIR(st.st_mode)) return Failure::Folder;
  if (!S_ISREG(st.st_mode)) return Failure::Unreadable;
  if (!ReadUpTo(fd.get(), kHeadSize, bytes)) return Failure::Unreadable;
  if (IsPdf(bytes)) return Failure::Pdf;
  if (st.st_size > kLetterFileLimit) return Failure::TooLarge;
  bytes.reserve(qsizetype(st.st_size) + 1);
  // One byte past the limit tells a file that grew since.
  if (!ReadUpTo(fd.get(), kLetterFileLimit + 1, bytes)) return Failure::Unreadable;
  if (bytes.size() > kLetterFileLimit) return Failure::TooLarge;
  return std::nullopt;
}

// ---- a compound file ----

// Whether a compound file (the container of Office's binary formats) holds
// the stream "EncryptedPackage": a Word document protected with a password
// is kept so, its zip encrypted inside. Any other compound file (a Word
// 97-2003 document, say) holds no form of this program's. Only the header's
// own allocation table sectors are used, which cover the directory of any
// file within the size limit.
bool HoldsEncryptedPackage(const QByteArray& file) {
  const auto u16 = [&file](qint64 at) -> quint32 {
    return at >= 0 && at + 2 <= file.size() ? qFromLittleEndian<quint16>(file.constData() + at) : 0;
  };
  const auto u32 = [&file](qint64 at) -> quint32 {
    return at >= 0 && at + 4 <= file.size() ? qFromLittleEndian<quint32>(file.constData() + at) : 0xFFFFFFFF;
  };
  const quint32 shift = u16(0x1E);
  if (shift != 9 && shift != 12) return false;
  const qint64 sectorSize = qint64(1) << shift;
  const qint64 perFatSector = sectorSize / 4;
  constexpr quint32 kLastRegularSector = 0xFFFFFFF9;
  constexpr qint64 kHeaderFatSectors = 109;
  constexpr qint64 kEntrySize = 128;
  // A sector's place: the header takes the first sector's room.
  const auto at = [sectorSize](quint32 sector) { return (qint64(sector) + 1) * sectorSize; };
  const auto next = [&](quint32 sector) -> quint32 {
    const qint64 fatIndex = qint64(sector) / perFatSector;
    if (fatIndex >= kHeaderFatSectors) return 0xFFFFFFFE;
    const quint32 fatSector = u32(0x4C + 4 * fatIndex);
    if (fatSector > kLastRegularSector) return 0xFFFFFFFE;
    return u32(at(fatSector) + 4 * (qint64(sector) % perFatSector));
  };
  const QString wanted = QStringLiteral("EncryptedPackage");
  // A chain can't be longer than the file has sectors; a loop ends there.
  qint64 steps = file.size() / sectorSize + 1;
  for (quint32 sector = u32(0x30); sector <= kLastRegularSector && steps-- > 0; sector = next(sector)) {
    for (qint64 entry = at(sector); entry + kEntrySize <= std::min(at(sector) + sectorSize, qint64(file.size()));
         entry += kEntrySize) {
      constexpr int kStream = 2;
      const quint32 nameBytes = u16(entry + 0x40);
      if (file.at(entry + 0x42) != kStream || nameBytes < 2 || nameBytes > 64) continue;
      QString name;
      for (quint32 i = 0; i + 2 < nameBytes; i += 2) name += QChar(char16_t(u16(entry + i)));
      if (name == wanted) return true;
    }
  }
  return false;
}

// The form a Word document's zip holds, read by the readers' module; a file
// that can't be read when the module can't be loaded.
std::optional<Failure> ReadLetterZip(const QByteArray& bytes, std::optional<FormValues>& form) {
  const auto read = reinterpret_cast<ReadLetterZipFunction>(ReadersModuleFunction(kReadLetterZipSymbol));
  if (!read) return Failure::Unreadable;
  FormValues values;
  Failure failure = Failure::Damaged;
  if (!read(bytes, &values, &failure)) return failure;
  form = std::move(values);
  return std::nullopt;
}

// The file's name as the user knows it.
QString DisplayName(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  const QString name = QFileInfo(clean).fileName();
  return name.isEmpty() ? clean : name;
}

}  // namespace

LetterFile ReadLetterFile(const QString& path) {
  LetterFile result;
  const auto failure = [&]() -> std::optional<Failure> {
    QByteArray bytes;
    if (const auto unread = ReadFileBytes(path, bytes)) return unread;
    if (bytes.startsWith(kCompoundFileSignature))
      return HoldsEncryptedPackage(bytes) ? Failure::Protected : Failure::NotMadeByScrivona;
    return ReadLetterZip(bytes, result.form);
  }();
  if (failure) {
    result.form.reset();
    result.failure = *failure;
    result.message = LetterFileMessage(*failure, path);
  }
  return result;
}

QString LetterFileMessage(LetterFileFailure failure, const QString& path) {
  QString what;
  switch (failure) {
    case Failure::NotMadeByScrivona:
      what = QStringLiteral("“%1” was not made by Scrivona");
      break;
    case Failure::Damaged:
      what = QStringLiteral("“%1” is damaged or is not a Word document");
      break;
    case Failure::Protected:
      what = QStringLiteral("“%1” is protected with a password");
      break;
    case Failure::TooLarge:
      what = QStringLiteral("“%1” is too large to be a letter");
      break;
    case Failure::Pdf:
      what = QStringLiteral("“%1” is a PDF document, not a Word document");
      break;
    case Failure::Folder:
      what = QStringLiteral("“%1” is a folder");
      break;
    case Failure::Missing:
      what = QStringLiteral("“%1” is no longer there");
      break;
    case Failure::Unreadable:
      what = QStringLiteral("“%1” could not be read");
      break;
  }
  return what.arg(DisplayName(path)) + QStringLiteral(", so its form can't be filled from it.");
}

}  // namespace letter
