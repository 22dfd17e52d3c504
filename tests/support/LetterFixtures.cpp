#include "LetterFixtures.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zip.h>

#include <deque>

namespace testsupport {

const QString kCustomPropertiesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties");

namespace {

QByteArray Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

const QByteArray kContentTypes = QByteArrayLiteral(
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/docProps/custom.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.custom-properties+xml"/>)"
    R"(</Types>)");

const QByteArray kDocument =
    QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      "\n"
                      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                      R"(<w:body><w:p><w:r><w:t>Dear Ms. Smith</w:t></w:r></w:p></w:body></w:document>)");

}  // namespace

letter::FormValues SampleForm(const QString& memo) {
  letter::FormValues v;
  v.name = QStringLiteral("Jane Doe");
  v.address = QStringLiteral("1 Main St");
  v.telephone = QStringLiteral("555-0100");
  v.employerName = QStringLiteral("Ms. Smith");
  v.businessName = QStringLiteral("Acme");
  v.businessAddress = QString();
  v.businessTelephone = QStringLiteral("555-0199");
  v.date = QDate(2026, 12, 17);
  v.memoText = memo;
  return v;
}

QByteArray CustomXml(const std::vector<letter::StoredProperty>& properties) {
  QByteArray xml = QByteArrayLiteral(
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" )"
      R"(xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)");
  int pid = 2;
  for (const auto& [name, text] : properties) {
    xml += R"(<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid=")" + QByteArray::number(pid++) +
           R"(" name=")" + Escaped(name) + R"("><vt:lpwstr>)" + Escaped(text) + "</vt:lpwstr></property>";
  }
  return xml + "</Properties>";
}

QByteArray PackageRels(const std::vector<Relationship>& more) {
  QByteArray xml =
      QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        "\n"
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="rId1" )"
                        R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
                        R"(Target="word/document.xml"/>)");
  int id = 2;
  for (const Relationship& r : more) {
    xml += R"(<Relationship Id="rId)" + QByteArray::number(id++) + R"(" Type=")" + Escaped(r.type) + R"(" Target=")" +
           Escaped(r.target) + '"';
    if (!r.targetMode.isEmpty()) xml += R"( TargetMode=")" + Escaped(r.targetMode) + '"';
    xml += "/>";
  }
  return xml + "</Relationships>";
}

Docx Docx::Letter(const letter::FormValues& values) {
  Docx docx = Plain();
  docx.Set(QStringLiteral("_rels/.rels"),
           PackageRels({{kCustomPropertiesType, QStringLiteral("docProps/custom.xml"), {}}}));
  docx.Set(QStringLiteral("docProps/custom.xml"), CustomXml(letter::PropertiesOf(values)));
  return docx;
}

Docx Docx::Plain() {
  Docx docx;
  docx.Set(QStringLiteral("[Content_Types].xml"), kContentTypes);
  docx.Set(QStringLiteral("_rels/.rels"), PackageRels({}));
  docx.Set(QStringLiteral("word/document.xml"), kDocument);
  return docx;
}

Docx& Docx::Set(const QString& name, const QByteArray& bytes) {
  for (auto& [partName, partBytes] : parts_) {
    if (partName == name) {
      partBytes = bytes;
      return *this;
    }
  }
  parts_.emplace_back(name, bytes);
  return *this;
}

Docx& Docx::Remove(const QString& name) {
  std::erase_if(parts_, [&name](const auto& part) { return part.first == name; });
  return *this;
}

QByteArray Docx::Zip(bool deflated) const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    ADD_FAILURE() << "no zip could be made";
    if (target) zip_source_free(target);
    return {};
  }
  // The target outlives the archive, to be read once it is written.
  zip_source_keep(target);
  for (const auto& [name, bytes] : parts_) {
    zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    const zip_int64_t index = zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      ADD_FAILURE() << "part not added: " << name.toStdString() << ": " << zip_strerror(zip);
      zip_source_free(source);
      continue;
    }
    zip_set_file_compression(zip, zip_uint64_t(index), deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
  }
  if (zip_close(zip) != 0) {
    ADD_FAILURE() << "zip not written: " << zip_strerror(zip);
    zip_discard(zip);
  }
  QByteArray bytes;
  zip_stat_t stat;
  if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(target, bytes.data(), stat.size);
    bytes.resize(qsizetype(std::max<zip_int64_t>(read, 0)));
    zip_source_close(target);
  }
  zip_source_free(target);
  return bytes;
}

QString Docx::Write(const QString& path, bool deflated) const { return WriteFile(path, Zip(deflated)); }

QByteArray CompoundFile(const QStringList& streams) {
  constexpr int kSector = 512;
  constexpr int kEntry = 128;
  constexpr quint32 kEnd = 0xFFFFFFFE;
  constexpr quint32 kFree = 0xFFFFFFFF;
  constexpr quint32 kFatSector = 0xFFFFFFFD;
  const auto put16 = [](QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
  const auto put32 = [](QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); };

  // Sector 0 is the allocation table, the directory follows from sector 1.
  const int entries = int(streams.size()) + 1;
  const int directorySectors = std::max(2, (entries * kEntry + kSector - 1) / kSector);
  QByteArray file(qsizetype(kSector) * (2 + directorySectors), '\0');
  file.replace(0, 8, QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
  put16(file, 0x18, 0x3E);    // minor version
  put16(file, 0x1A, 3);       // major version
  put16(file, 0x1C, 0xFFFE);  // byte order
  put16(file, 0x1E, 9);       // sector shift
  put16(file, 0x20, 6);       // mini sector shift
  put32(file, 0x2C, 1);       // allocation table sectors
  put32(file, 0x30, 1);       // first directory sector
  put32(file, 0x38, 4096);    // mini stream cutoff
  put32(file, 0x3C, kEnd);    // no mini allocation table
  put32(file, 0x44, kEnd);    // no further allocation table sectors
  for (int i = 0; i < 109; ++i) put32(file, 0x4C + 4 * i, i == 0 ? 0 : kFree);

  const int fat = kSector;
  for (int i = 0; i < kSector / 4; ++i) put32(file, fat + 4 * i, kFree);
  put32(file, fat, kFatSector);
  for (int s = 1; s <= directorySectors; ++s) put32(file, fat + 4 * s, s == directorySectors ? kEnd : quint32(s + 1));

  const int directory = 2 * kSector;
  QStringList names = {QStringLiteral("Root Entry")};
  names += streams;
  for (int i = 0; i < names.size(); ++i) {
    const int at = directory + i * kEntry;
    const QString& name = names[i];
    for (int c = 0; c < name.size() && c < 31; ++c) put16(file, at + 2 * c, name.at(c).unicode());
    put16(file, at + 0x40, quint16(2 * (std::min<int>(int(name.size()), 31) + 1)));
    file[at + 0x42] = char(i == 0 ? 5 : 2);  // the root, or a stream
    // The streams in a row of right siblings under the root.
    put32(file, at + 0x44, kFree);
    put32(file, at + 0x48, i > 0 && i + 1 < names.size() ? quint32(i + 1) : kFree);
    put32(file, at + 0x4C, i == 0 && names.size() > 1 ? 1 : kFree);
    put32(file, at + 0x74, kEnd);  // empty
  }
  return file;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    ADD_FAILURE() << "could not write " << path.toStdString();
  return path;
}

}  // namespace testsupport
