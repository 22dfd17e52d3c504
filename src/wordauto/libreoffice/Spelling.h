#pragma once
// Writer's spell checker, as Application.CheckSpellingOfWords and
// GetSpellingSuggestions reach it: the linguistic service's checker, which
// serves every dictionary the engine has, and the language a check asks for
// mapped onto one of those dictionaries. Everything here runs on the engine
// thread.

#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/linguistic2/XSpellChecker.hpp>

#include <vector>

namespace lo {

// The language of a BCP 47 tag ("en-US", "de", "pt_BR"), as the checker
// takes a language: language and country, nothing more.
css::lang::Locale LocaleOfTag(const QString& tag);

// Of the locales the dictionaries are for, the one a check for `wanted`
// uses: `wanted` itself; else the same language in another country (its own
// country first when the language is English: US); else English, US first;
// else none (an empty language).
css::lang::Locale DictionaryFor(const css::lang::Locale& wanted, const std::vector<css::lang::Locale>& dictionaries);

class Spelling {
 public:
  // The engine's checker, from its linguistic service. Throws WordError when
  // the engine has none.
  explicit Spelling(const css::uno::Reference<css::uno::XComponentContext>& context);

  // The dictionary a check for the language `tag` uses (a tag that is
  // empty: US English); throws WordError when there is none for it, nor for
  // English.
  css::lang::Locale Dictionary(const QString& tag);
  // With the engine's own settings: words in capitals are checked too.
  bool IsValid(const QString& word, const css::lang::Locale& locale);
  QStringList Suggestions(const QString& word, const css::lang::Locale& locale);

 private:
  css::uno::Reference<css::linguistic2::XSpellChecker> checker_;
  std::vector<css::lang::Locale> dictionaries_;
  QHash<QString, css::lang::Locale> byTag_;
};

}  // namespace lo
