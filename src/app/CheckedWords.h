#pragma once
// Which words of a paragraph the spell checker is asked about.

#include <QString>

#include <vector>

namespace app {

// Where a word lies in a paragraph, in UTF-16 code units.
struct WordSpan {
  int start = 0;
  int length = 0;
  friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// The words of a paragraph that the checker is asked about: runs of letters
// with the apostrophes inside them (don't), the parts of a hyphenated word
// together (well-known). Not asked about: what holds a digit (numbers, 1st),
// and every word of an e-mail or web address, of a host name and of an
// abbreviation with points inside (e.g.).
std::vector<WordSpan> CheckedWords(const QString& text);

}  // namespace app
