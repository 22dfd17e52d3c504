#include "Printers.h"

#include "letter/LetterFile.h"
#include "letter/StoredForm.h"

namespace testsupport {

QString Quoted(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  for (QChar c : text) {
    switch (c.unicode()) {
      case u'\r':
        out += QStringLiteral("\\r");
        break;
      case u'\n':
        out += QStringLiteral("\\n");
        break;
      case u'\t':
        out += QStringLiteral("\\t");
        break;
      case u'\\':
        out += QStringLiteral("\\\\");
        break;
      case u'"':
        out += QStringLiteral("\\\"");
        break;
      default:
        out += c;
    }
  }
  out += u'"';
  return out;
}

}  // namespace testsupport

void PrintTo(const QString& text, std::ostream* out) { *out << testsupport::Quoted(text).toStdString(); }

void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (const QString& text : texts) *out << ' ' << testsupport::Quoted(text).toStdString();
  *out << " }";
}

void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }

namespace letter {

void PrintTo(const FormValues& values, std::ostream* out) {
  const auto text = [out](const char* name, const QString& value) {
    constexpr qsizetype kShown = 200;
    *out << name << '=' << testsupport::Quoted(value.left(kShown)).toStdString();
    if (value.size() > kShown) *out << "... (" << value.size() << " characters)";
    *out << ' ';
  };
  *out << "{ ";
  text("name", values.name);
  text("address", values.address);
  text("telephone", values.telephone);
  text("employerName", values.employerName);
  text("businessName", values.businessName);
  text("businessAddress", values.businessAddress);
  text("businessTelephone", values.businessTelephone);
  *out << "date=" << values.date.toString(Qt::ISODate).toStdString() << ' ';
  text("memoText", values.memoText);
  *out << '}';
}

void PrintTo(LetterFileFailure failure, std::ostream* out) {
  switch (failure) {
    case LetterFileFailure::NotMadeByScrivona:
      *out << "NotMadeByScrivona";
      return;
    case LetterFileFailure::Damaged:
      *out << "Damaged";
      return;
    case LetterFileFailure::Protected:
      *out << "Protected";
      return;
    case LetterFileFailure::TooLarge:
      *out << "TooLarge";
      return;
    case LetterFileFailure::Pdf:
      *out << "Pdf";
      return;
    case LetterFileFailure::Folder:
      *out << "Folder";
      return;
    case LetterFileFailure::Missing:
      *out << "Missing";
      return;
    case LetterFileFailure::Unreadable:
      *out << "Unreadable";
      return;
  }
  *out << int(failure);
}

}  // namespace letter
