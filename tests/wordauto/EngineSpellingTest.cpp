// Application.GetSpellingSuggestions and CheckSpellingOfWords over the real engine's spell checker (Debian's US English
// dictionary), the language a check asks for mapped onto the dictionaries there are, and spelling calls into an engine
// that died or hangs.

#include "EngineHelpers.h"
#include "Printers.h"
#include "Processes.h"
#include "wordauto/libreoffice/Spelling.h"

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>

#include <memory>
#include <vector>

namespace {

namespace css = com::sun::star;
using namespace std::chrono_literals;
using wordauto::EmptyParam;
using wordauto::Variant;
using wordauto::WordError;

class EngineSpelling : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { application_ = lo::EngineServer()(); }
  static void TearDownTestSuite() {
    if (application_) application_->Quit(wordauto::wdDoNotSaveChanges);
    application_.reset();
  }
  static std::shared_ptr<wordauto::Application> application_;
};

std::shared_ptr<wordauto::Application> EngineSpelling::application_;

TEST_F(EngineSpelling, ChecksWordsAsWritersCheckerDoes) {
  struct Row {
    const char* word;
    bool valid;
  };
  const Row rows[] = {
      {"letter", true},  {"recieve", false},   {"Dear", true},        {"Recieve", false},
      {"London", true},  {"london", false},  // a name needs its capital
      {"HELLO", true},   {"RECIEVE", false},   {"don't", true},       {"it\u2019s", true},
      {"dont't", false}, {"well-known", true}, {"well-knwon", false}, {"colour", false},  // US English
  };
  for (const Row& row : rows)
    EXPECT_EQ(application_->CheckSpellingOfWords({QString::fromUtf8(row.word)}), std::vector<bool>{row.valid})
        << row.word;
  // A batch answers as the checks of its words one by one do, in order.
  QStringList words;
  std::vector<bool> expected;
  for (const Row& row : rows) {
    words << QString::fromUtf8(row.word);
    expected.push_back(row.valid);
  }
  EXPECT_EQ(application_->CheckSpellingOfWords(words), expected);
  EXPECT_TRUE(application_->CheckSpellingOfWords({}).empty());
}

TEST_F(EngineSpelling, SuggestsWhatTheCheckerOffersAndNothingForACorrectWord) {
  const struct {
    const char* word;
    const char* suggestion;
  } rows[] = {{"recieve", "receive"},
              {"definately", "definitely"},
              {"teh", "the"},
              {"Recieve", "Receive"},
              {"well-knwon", "well-known"}};
  for (const auto& row : rows) {
    const QStringList suggestions = application_->GetSpellingSuggestions(QString::fromUtf8(row.word));
    EXPECT_TRUE(suggestions.contains(QString::fromUtf8(row.suggestion)))
        << row.word << ": " << suggestions.join(u',').toStdString();
  }
  EXPECT_TRUE(application_->GetSpellingSuggestions(QStringLiteral("letter")).isEmpty());
}

TEST_F(EngineSpelling, EnglishIsCheckedWithAnEnglishDictionaryAndNoOtherLanguageIs) {
  // Only US English is installed: every English, and no language, is
  // checked with it.
  for (const char* language : {"en-US", "en-GB", "en", "C", ""}) {
    const Variant main{QString::fromLatin1(language)};
    EXPECT_EQ(application_->CheckSpellingOfWords({QStringLiteral("color")}, main), std::vector<bool>{true}) << language;
    EXPECT_EQ(application_->CheckSpellingOfWords({QStringLiteral("colour")}, main), std::vector<bool>{false})
        << language;
  }
  // German is not checked against English.
  const Variant german{QStringLiteral("de-DE")};
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { application_->CheckSpellingOfWords({QStringLiteral("geehrte")}, german); },
           [&] { application_->GetSpellingSuggestions(QStringLiteral("geehrte"), EmptyParam, EmptyParam, german); }}) {
    try {
      call();
      ADD_FAILURE() << "checked in another language";
    } catch (const WordError& error) {
      EXPECT_EQ(error.kind(), WordError::Kind::NoDictionary);
    }
  }
}

TEST_F(EngineSpelling, RefusesArgumentsItDoesNotOffer) {
  const QString word = QStringLiteral("letter");
  EXPECT_THROW(application_->GetSpellingSuggestions(word, QStringLiteral("custom.dic")), WordError);
  EXPECT_THROW(application_->GetSpellingSuggestions(word, EmptyParam, Variant(true)), WordError);
  EXPECT_THROW(application_->CheckSpellingOfWords({word}, Variant(1033)), WordError);
  EXPECT_THROW(application_->CheckSpellingOfWords({word}, Variant(true)), WordError);
  // The instance goes on.
  EXPECT_EQ(application_->CheckSpellingOfWords({word}), std::vector<bool>{true});
}

// Which dictionary a language is checked with, of those there are.
TEST(SpellingDictionary, TheLanguageItselfThenItsOtherCountriesNeverAnotherLanguage) {
  const auto locale = [](const char* language, const char* country) {
    css::lang::Locale l;
    l.Language = rtl::OUString::createFromAscii(language);
    l.Country = rtl::OUString::createFromAscii(country);
    return l;
  };
  const auto name = [](const css::lang::Locale& l) {
    return lo::ToQ(l.Language) + (l.Country.isEmpty() ? QString() : u'-' + lo::ToQ(l.Country));
  };
  const struct {
    const char* tag;
    std::vector<css::lang::Locale> dictionaries;
    const char* chosen;
  } rows[] = {
      {"de-DE", {locale("en", "US"), locale("de", "DE")}, "de-DE"},
      {"de_AT", {locale("en", "US"), locale("de", "CH"), locale("de", "DE")}, "de-CH"},
      // A German user with only English dictionaries: none.
      {"de-DE", {locale("en", "GB"), locale("en", "US")}, ""},
      {"fr-FR", {locale("en", "GB")}, ""},
      {"en-AU", {locale("en", "GB"), locale("en", "US")}, "en-US"},
      {"en-GB", {locale("en", "US"), locale("en", "GB")}, "en-GB"},
      {"sr-Latn-RS", {locale("sr", "RS"), locale("en", "US")}, "sr-RS"},
      {"es-419", {locale("es", "ES"), locale("es", "419")}, "es-419"},
      {"", {locale("de", "DE"), locale("en", "US")}, "en-US"},
      {"C", {locale("en", "GB")}, "en-GB"},
      {"fr-FR", {locale("de", "DE")}, ""},
      {"en-US", {}, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(name(lo::DictionaryFor(lo::LocaleOfTag(QString::fromLatin1(row.tag)), row.dictionaries)),
              QString::fromLatin1(row.chosen))
        << "tag " << row.tag;
}

TEST(SpellingEngine, ACallIntoAnEngineThatDiedOrHangsFailsAsAnInstanceGone) {
  for (const int signal : {SIGKILL, SIGSTOP}) {
    SCOPED_TRACE(signal == SIGKILL ? "killed" : "stopped");
    // A spelling call is given far less time than the other calls.
    lo::Bounds bounds;
    bounds.callMs = 60000;
    bounds.spellingMs = 1000;
    auto application = lo::EngineServer(bounds)();
    const lo::EngineInfo info = lo::InfoOf(*application);
    ASSERT_EQ(application->CheckSpellingOfWords({QStringLiteral("letter")}), std::vector<bool>{true});
    ASSERT_EQ(kill(info.pid, signal), 0);
    try {
      application->CheckSpellingOfWords({QStringLiteral("recieve"), QStringLiteral("letter")});
      ADD_FAILURE() << "the call returned";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::Kind::InstanceGone) << e.text().toStdString();
      if (signal == SIGSTOP) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("within 1 s"))) << e.text().toStdString();
      }
    }
    EXPECT_TRUE(testsupport::GoneWithin(info.pid, 5s));
    EXPECT_THROW(application->GetSpellingSuggestions(QStringLiteral("recieve")), WordError);
  }
}

}  // namespace
