/*
 * Maps a language tag onto one of the spell checker's dictionaries, then checks words and gets
 * suggestions against that dictionary. The constructor fetches the linguistic service's checker
 * and the locales it supports, once. Dictionary turns a tag into a locale with LocaleOfTag, picks
 * a dictionary with DictionaryFor, and caches the choice per tag in byTag_. IsValid and
 * Suggestions expect a locale that Dictionary returned.
 */
#include "wordauto/libreoffice/Spelling.h"

#include <com/sun/star/linguistic2/LinguServiceManager.hpp>
#include <com/sun/star/linguistic2/XSpellAlternatives.hpp>
#include <com/sun/star/linguistic2/XSupportedLocales.hpp>

#include <algorithm>

namespace lo {

using css::lang::Locale;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using wordauto::WordError;

namespace {

// The comparison ignores ASCII case, so "EN" matches "en" and "us" matches "US".
bool Same(const rtl::OUString& a, const rtl::OUString& b) { return a.equalsIgnoreAsciiCase(b); }

}  // namespace

Locale LocaleOfTag(const QString& tag) {
  // Underscores are read as hyphens and empty parts are dropped. For example, "pt_BR" gives
  // language "pt" and country "BR"; "zh-Hant-TW" skips "Hant" and takes "TW"; "es-419" takes
  // "419". An empty tag gives an empty language.
  const QStringList parts = QString(tag).replace(u'_', u'-').split(u'-', Qt::SkipEmptyParts);
  Locale locale;
  if (!parts.isEmpty()) locale.Language = ToOU(parts[0].toLower());
  // The country is the first part of two letters or three digits after the
  // language (a script, "Latn", comes between them).
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const bool letters = part.size() == 2 && part[0].isLetter() && part[1].isLetter();
    const bool digits = part.size() == 3 && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    if (letters || digits) {
      locale.Country = ToOU(part.toUpper());
      break;
    }
  }
  return locale;
}

Locale DictionaryFor(const Locale& wanted, const std::vector<Locale>& dictionaries) {
  // Returns the first dictionary whose language matches and, when a country is given, whose
  // country matches too; a null country matches any country. The pointer points into
  // `dictionaries`.
  const auto find = [&](const rtl::OUString& language, const rtl::OUString* country) -> const Locale* {
    for (const Locale& d : dictionaries)
      if (Same(d.Language, language) && (!country || Same(d.Country, *country))) return &d;
    return nullptr;
  };
  const rtl::OUString english("en"), us("US");
  // No language (the C locale) is American English. Words are checked only
  // in their own language: another's dictionary marks correct words and
  // offers "corrections" that corrupt them.
  const bool none = wanted.Language.isEmpty() || Same(wanted.Language, "c") || Same(wanted.Language, "posix");
  const rtl::OUString& language = none ? english : wanted.Language;
  const rtl::OUString& country = none ? us : wanted.Country;
  const bool inEnglish = Same(language, english);
  // Candidates are tried in order: the exact locale, then en-US (tried for English only), then the
  // same language in any country. For example, de-CH with de-DE and en-US available gives de-DE,
  // and en-AU with en-GB and en-US gives en-US. A language with no dictionary of its own gets
  // none.
  for (const Locale* found :
       {find(language, &country), inEnglish ? find(english, &us) : nullptr, find(language, nullptr)})
    if (found) return *found;
  // The empty language is the "none" signal; Dictionary turns it into an error.
  return Locale();
}

Spelling::Spelling(const Reference<css::uno::XComponentContext>& context) {
  const Reference<css::linguistic2::XLinguServiceManager2> services =
      css::linguistic2::LinguServiceManager::create(context);
  checker_ = services->getSpellChecker();
  if (!checker_.is()) throw WordError(QStringLiteral("The word processor has no spell checker"));
  // Throws when the checker does not offer its list of supported locales.
  const Reference<css::linguistic2::XSupportedLocales> supported(checker_, UNO_QUERY_THROW);
  const Sequence<Locale> locales = supported->getLocales();
  dictionaries_.assign(locales.begin(), locales.end());
}

Locale Spelling::Dictionary(const QString& tag) {
  // Only successful matches are cached, so a tag with no dictionary is matched again, and throws
  // again, on each call.
  const auto known = byTag_.constFind(tag);
  if (known != byTag_.constEnd()) return *known;
  Locale locale = DictionaryFor(LocaleOfTag(tag), dictionaries_);
  if (locale.Language.isEmpty())
    throw WordError(QStringLiteral("The word processor has no spelling dictionary for %1")
                        .arg(tag.isEmpty() ? QStringLiteral("en-US") : tag),
                    WordError::Kind::NoDictionary);
  byTag_.insert(tag, locale);
  return locale;
}

// The empty property list leaves the checker's own settings in force.
bool Spelling::IsValid(const QString& word, const Locale& locale) { return checker_->isValid(ToOU(word), locale, {}); }

QStringList Spelling::Suggestions(const QString& word, const Locale& locale) {
  const Reference<css::linguistic2::XSpellAlternatives> alternatives = checker_->spell(ToOU(word), locale, {});
  QStringList suggestions;
  // The checker gives no alternatives object for a word it accepts, so that word gets an empty
  // list.
  if (!alternatives.is()) return suggestions;
  for (const rtl::OUString& alternative : alternatives->getAlternatives()) suggestions << ToQ(alternative);
  return suggestions;
}

}  // namespace lo
