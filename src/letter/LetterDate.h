#pragma once
// The letter's date as the letter and the date picker show it: the short
// pattern of the user's locale, with a two-digit year widened to four, since a
// formal letter dated "12/16/26" looks wrong ("12/16/2026", "16.12.2026").

#include <QDate>
#include <QLocale>
#include <QString>

namespace letter {

// A date pattern in Qt's date-format syntax whose two-digit year ("yy") is
// a four-digit one ("yyyy"); text in quotes stays as it is.
QString FourDigitYear(const QString& pattern);

// The locale's short date pattern with a four-digit year.
QString ShortDatePattern(const QLocale& locale = QLocale());

// `date` in that pattern, in the locale's own words.
QString ShortDate(QDate date, const QLocale& locale = QLocale());

}  // namespace letter
