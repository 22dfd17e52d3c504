#include "letter/LetterDate.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
  const char16_t* pattern;
  const char16_t* widened;
};

TEST(FourDigitYear, WidensOnlyATwoDigitYearOutsideQuotes) {
  const PatternCase cases[] = {
      {u"M/d/yy", u"M/d/yyyy"},
      {u"dd.MM.yy", u"dd.MM.yyyy"},
      {u"yy/MM/dd", u"yyyy/MM/dd"},
      // Already four digits, or no year at all: unchanged.
      {u"dd/MM/yyyy", u"dd/MM/yyyy"},
      {u"d MMM", u"d MMM"},
      // Quoted text is the locale's words, not a year.
      {u"d.MM.yy 'yy'", u"d.MM.yyyy 'yy'"},
      {u"'yy' yy", u"'yy' yyyy"},
      // Two quotes in a row are a quote mark: what follows is not quoted.
      {u"d ''yy", u"d ''yyyy"},
      {u"", u""},
  };
  for (const PatternCase& c : cases) {
    const QString pattern = QString::fromUtf16(c.pattern);
    EXPECT_EQ(letter::FourDigitYear(pattern), QString::fromUtf16(c.widened)) << pattern.toStdString();
  }
}

struct LocaleCase {
  const char* locale;
  const char16_t* date;
};

TEST(ShortDate, IsTheLocalesShortDateWithAFourDigitYear) {
  const LocaleCase cases[] = {
      {"en_US", u"12/16/2026"}, {"de_DE", u"16.12.2026"}, {"fr_FR", u"16/12/2026"},
      {"ja_JP", u"2026/12/16"}, {"C", u"16 Dec 2026"},
  };
  for (const LocaleCase& c : cases) {
    const QLocale locale(QString::fromLatin1(c.locale));
    const QString date = letter::ShortDate(QDate(2026, 12, 16), locale);
    EXPECT_EQ(date, QString::fromUtf16(c.date)) << c.locale;
    // Read back in the same pattern, the date is the same day.
    EXPECT_EQ(locale.toDate(date, letter::ShortDatePattern(locale)), QDate(2026, 12, 16)) << c.locale;
  }
}

}  // namespace
