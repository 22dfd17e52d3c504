#include "letter/readers/LetterZip.h"

#include <QMap>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace letter {

namespace {

using Failure = LetterFileFailure;

const QString kRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kCustomPropertiesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties");
const QString kCustomPropertiesNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/custom-properties");
const QString kPropertyTypesNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");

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

}  // namespace

std::optional<LetterFileFailure> ReadLetterZip(const QByteArray& bytes, std::optional<FormValues>& form) {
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

}  // namespace letter
