#include "letter/LetterDate.h"

namespace letter {

QString FourDigitYear(const QString& pattern) {
  QString widened;
  widened.reserve(pattern.size() + 2);
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    if (c == u'\'') {
      // A quote opens or closes literal text; two in a row are a quote mark.
      quoted = !quoted;
      widened += c;
      ++i;
      continue;
    }
    if (quoted || c != u'y') {
      widened += c;
      ++i;
      continue;
    }
    qsizetype run = 0;
    while (i + run < pattern.size() && pattern[i + run] == u'y') ++run;
    widened += run == 2 ? QStringLiteral("yyyy") : QString(run, u'y');
    i += run;
  }
  return widened;
}

QString ShortDatePattern(const QLocale& locale) { return FourDigitYear(locale.dateFormat(QLocale::ShortFormat)); }

QString ShortDate(QDate date, const QLocale& locale) { return locale.toString(date, ShortDatePattern(locale)); }

}  // namespace letter
