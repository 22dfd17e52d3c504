#include "Printers.h"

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
