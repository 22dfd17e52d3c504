#include "app/CheckedWords.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace app {

namespace {

bool IsHyphen(QChar c) { return c == u'-' || c == QChar(0x2010); }

// Whether a run of text between white space is an e-mail or a web address,
// or a host name or abbreviation (a point between two letters or digits).
bool IsAddress(QStringView token) {
  if (token.contains(u'@') || token.contains(u"://")) return true;
  for (qsizetype i = 1; i + 1 < token.size(); ++i)
    if (token[i] == u'.' && token[i - 1].isLetterOrNumber() && token[i + 1].isLetterOrNumber()) return true;
  return false;
}

// The spans of the text that are e-mail or web addresses: whole runs
// between white space.
std::vector<WordSpan> Addresses(const QString& text) {
  std::vector<WordSpan> addresses;
  qsizetype i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i].isSpace()) ++i;
    const qsizetype start = i;
    while (i < text.size() && !text[i].isSpace()) ++i;
    if (i > start && IsAddress(QStringView(text).mid(start, i - start)))
      addresses.push_back({int(start), int(i - start)});
  }
  return addresses;
}

}  // namespace

std::vector<WordSpan> CheckedWords(const QString& text) {
  // The words as Unicode's word boundaries give them (apostrophes inside a
  // word belong to it), with a letter in them.
  std::vector<WordSpan> segments;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  qsizetype start = 0;
  while (finder.toNextBoundary() >= 0) {
    const qsizetype end = finder.position();
    const QStringView segment = QStringView(text).mid(start, end - start);
    if (std::any_of(segment.begin(), segment.end(), [](QChar c) { return c.isLetter(); }))
      segments.push_back({int(start), int(end - start)});
    start = end;
  }
  // The parts of a hyphenated word make one word.
  std::vector<WordSpan> words;
  for (const WordSpan& s : segments) {
    if (!words.empty()) {
      WordSpan& last = words.back();
      const int gap = s.start - (last.start + last.length);
      if (gap == 1 && IsHyphen(text[s.start - 1])) {
        last.length = s.start + s.length - last.start;
        continue;
      }
    }
    words.push_back(s);
  }
  const std::vector<WordSpan> addresses = Addresses(text);
  std::vector<WordSpan> checked;
  for (const WordSpan& w : words) {
    const QStringView word = QStringView(text).mid(w.start, w.length);
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); })) continue;
    const bool inAddress = std::any_of(addresses.begin(), addresses.end(), [&](const WordSpan& a) {
      return w.start < a.start + a.length && a.start < w.start + w.length;
    });
    if (!inAddress) checked.push_back(w);
  }
  return checked;
}

}  // namespace app
