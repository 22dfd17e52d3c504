// Which words of a paragraph the spell checker is asked about, and where
// they lie: no window needed.

#include "Printers.h"
#include "app/CheckedWords.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <ostream>
#include <vector>

namespace app {

void PrintTo(const WordSpan& span, std::ostream* out) { *out << "{" << span.start << ", " << span.length << "}"; }

}  // namespace app

namespace {

// The words of a text that CheckedWords gives.
QStringList Checked(const QString& text) {
  QStringList words;
  for (const app::WordSpan& span : app::CheckedWords(text)) words << text.mid(span.start, span.length);
  return words;
}

TEST(SpellingWords, LettersWithInnerApostrophesAndHyphensAreWordsNumbersAndAddressesAreNot) {
  const std::map<QString, QStringList> cases{
      {"Dear Mrs Smith,", {"Dear", "Mrs", "Smith"}},
      {"don't, it\u2019s James' own", {"don't", "it\u2019s", "James", "own"}},
      {"a well-known co-operative - x- -y", {"a", "well-known", "co-operative", "x", "y"}},
      {"on 12 May 2024, the 1st of 3.5 Win10 ideas, 2024-05-12", {"on", "May", "the", "of", "ideas"}},
      {"mail jane.doe@example.com or <jane@example.com>, see https://example.com/recieve-jobs?id=3 and "
       "www.example.org. Done",
       {"mail", "or", "see", "and", "Done"}},
      {"(see e.g. scrivona.example, Mr. Reed)", {"see", "Mr", "Reed"}},
      {"na\u00efve caf\u00e9 \u00fcber", {"na\u00efve", "caf\u00e9", "\u00fcber"}},
      {"  \t ", {}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(Checked(text), words) << text.toStdString();
}

// Where the words lie, in UTF-16 code units: the marks go exactly there.
TEST(SpellingWords, SpansCountUtf16UnitsFromTheParagraphsStart) {
  const struct {
    const char16_t* text;
    std::vector<app::WordSpan> spans;
  } rows[] = {
      {u"Dear  Mrs", {{0, 4}, {6, 3}}},
      {u"well\u2010known and x - y", {{0, 10}, {11, 3}, {15, 1}, {19, 1}}},
      {u"caf\u00e9, na\u00efve", {{0, 4}, {6, 5}}},
      {u"\U0001F600 letter", {{3, 6}}},
      {u"see www.example.org today", {{0, 3}, {20, 5}}},
  };
  for (const auto& row : rows) {
    const QString text = QString::fromUtf16(row.text);
    EXPECT_EQ(app::CheckedWords(text), row.spans) << text.toStdString();
  }
}

}  // namespace
