#pragma once
// Letters' files made by the tests: a Word document as a zip of the parts
// that matter here ([Content_Types].xml, the package's relationships, the
// document, the custom properties written as Office writes them), any part
// replaced, added or left out; and a compound file of given streams, the
// container a Word document protected with a password is kept in.

#include "letter/StoredForm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace testsupport {

// A form with every value but the business address filled in, the letter
// text `memo`.
letter::FormValues SampleForm(const QString& memo);

// docProps/custom.xml holding `properties` as text properties.
QByteArray CustomXml(const std::vector<letter::StoredProperty>& properties);

class Docx {
 public:
  // What a Word document of a letter holds, with the form `values` stored.
  static Docx Letter(const letter::FormValues& values);
  // A Word document with no custom properties at all.
  static Docx Plain();

  // Sets a part, added at the end when it isn't there yet.
  Docx& Set(const QString& name, const QByteArray& bytes);
  Docx& Remove(const QString& name);
  // The zip's bytes; its parts deflated, or stored as they are.
  QByteArray Zip(bool deflated = true) const;
  // Writes the zip to `path`; the path.
  QString Write(const QString& path, bool deflated = true) const;

 private:
  std::vector<std::pair<QString, QByteArray>> parts_;
};

// The package's relationships: the main document's, and each of `more`
// (Type, Target, TargetMode or empty) after it.
struct Relationship {
  QString type;
  QString target;
  QString targetMode;
};
QByteArray PackageRels(const std::vector<Relationship>& more);

// The relationship type of a package's custom properties.
extern const QString kCustomPropertiesType;

// A compound file (version 3, 512-byte sectors) whose directory holds the
// root and a stream of each name, in two sectors or more so that the
// directory's chain is followed.
QByteArray CompoundFile(const QStringList& streams);

// Writes `bytes` to `path`; the path.
QString WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace testsupport
