#include "letter/LetterFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zip.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace letter {

namespace {

using Failure = LetterFileFailure;

const QString kRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kCustomPropertiesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties");
const QString kCustomPropertiesNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/custom-properties");
const QString kPropertyTypesNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");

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

// ---- the zip ----

struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// A zip's part, unpacked no further than the part limit: the failure, or
// nothing when `bytes` holds it. `missing` is what a part that isn't there
// is.
std::optional<Failure> ReadPart(zip_t* zip, const QString& name, Failure missing, QByteArray& bytes) {
  // Part names are compared without regard to case.
  const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
  if (index < 0) return missing;
  const std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(zip, zip_uint64_t(index), 0));
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(zip));
    return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP ? Failure::Protected
                                                                                               : Failure::Damaged;
  }
  char buffer[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) return Failure::Damaged;
    if (got == 0) return std::nullopt;
    if (bytes.size() + got > kLetterPartLimit) return Failure::TooLarge;
    bytes.append(buffer, qsizetype(got));
  }
}

// ---- the package's XML ----

// The next start or end of an element. Anything that a package's XML never
// holds and that could reach outside it or grow it (a DTD, and so any entity
// of its) is an error, as is XML that is not well formed; `xml` holds it.
QXmlStreamReader::TokenType NextElement(QXmlStreamReader& xml) {
  for (;;) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    switch (token) {
      case QXmlStreamReader::DTD:
      case QXmlStreamReader::EntityReference:
        xml.raiseError(QStringLiteral("a DTD or an entity"));
        return QXmlStreamReader::Invalid;
      case QXmlStreamReader::StartElement:
      case QXmlStreamReader::EndElement:
      case QXmlStreamReader::EndDocument:
      case QXmlStreamReader::Invalid:
        return token;
      default:
        continue;
    }
  }
}

// Reads on to the document's end; false when anything there is amiss.
bool WellFormedToTheEnd(QXmlStreamReader& xml) {
  while (!xml.hasError() && NextElement(xml) != QXmlStreamReader::EndDocument) {
  }
  return !xml.hasError();
}

bool IsElement(const QXmlStreamReader& xml, const QString& ns, QLatin1String name) {
  return xml.namespaceUri() == ns && xml.name() == name;
}

// The part that the package's relationships name for its custom properties:
// empty when they name none inside the package; nothing when `rels` is no
// relationships part. An external target is never one.
std::optional<QString> CustomPropertiesPart(const QByteArray& rels) {
  QXmlStreamReader xml(rels);
  if (NextElement(xml) != QXmlStreamReader::StartElement ||
      !IsElement(xml, kRelationshipsNs, QLatin1String("Relationships")))
    return std::nullopt;
  QString part;
  while (NextElement(xml) == QXmlStreamReader::StartElement) {
    const QXmlStreamAttributes attributes = xml.attributes();
    xml.skipCurrentElement();
    if (!part.isEmpty() || attributes.value(QLatin1String("Type")) != kCustomPropertiesType ||
        attributes.value(QLatin1String("TargetMode")) == u"External")
      continue;
    // A target is a URI relative to the package's root; one with a scheme
    // or a host of its own is outside it.
    const QUrl target(attributes.value(QLatin1String("Target")).toString());
    if (!target.isValid() || !target.isRelative() || !target.host().isEmpty()) continue;
    part = QUrl(QStringLiteral("/")).resolved(target).path(QUrl::FullyDecoded).mid(1);
  }
  if (!WellFormedToTheEnd(xml)) return std::nullopt;
  return part;
}

// The text properties of a custom-properties part, by name (the first of a
// name), into `properties`; the failure, or nothing.
std::optional<Failure> ReadTextProperties(const QByteArray& part, QMap<QString, QString>& properties) {
  QXmlStreamReader xml(part);
  if (NextElement(xml) != QXmlStreamReader::StartElement ||
      !IsElement(xml, kCustomPropertiesNs, QLatin1String("Properties")))
    return Failure::Damaged;
  int count = 0;
  while (NextElement(xml) == QXmlStreamReader::StartElement) {
    if (++count > kLetterPropertyLimit) return Failure::TooLarge;
    const bool property = IsElement(xml, kCustomPropertiesNs, QLatin1String("property"));
    const QString name = xml.attributes().value(QLatin1String("name")).toString();
    // Its value, in an element of its type; other types are passed over.
    while (NextElement(xml) == QXmlStreamReader::StartElement) {
      if (property && IsElement(xml, kPropertyTypesNs, QLatin1String("lpwstr"))) {
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (!xml.hasError() && !properties.contains(name)) properties.insert(name, text);
      } else {
        xml.skipCurrentElement();
      }
    }
  }
  return WellFormedToTheEnd(xml) ? std::nullopt : std::optional(Failure::Damaged);
}

// The form a Word document's zip holds.
std::optional<Failure> ReadZip(const QByteArray& bytes, std::optional<FormValues>& form) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  zip_error_fini(&error);
  if (!source) return Failure::Unreadable;
  zip_error_init(&error);
  const Zip zip(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!zip) {
    zip_source_free(source);
    return Failure::Damaged;
  }

  QByteArray rels;
  if (const auto failure = ReadPart(zip.get(), QStringLiteral("_rels/.rels"), Failure::Damaged, rels)) return failure;
  const std::optional<QString> partName = CustomPropertiesPart(rels);
  if (!partName) return Failure::Damaged;
  if (partName->isEmpty()) return Failure::NotMadeByScrivona;
  // Named, but not there: the package is incomplete.
  QByteArray part;
  if (const auto failure = ReadPart(zip.get(), *partName, Failure::Damaged, part)) return failure;
  QMap<QString, QString> properties;
  if (const auto failure = ReadTextProperties(part, properties)) return failure;
  form = FormFrom(properties);
  return form ? std::nullopt : std::optional(Failure::NotMadeByScrivona);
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
    return ReadZip(bytes, result.form);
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
