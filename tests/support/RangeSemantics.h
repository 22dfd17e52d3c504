#pragma once
// Word's range semantics over a document's text, as cases that the real
// engine and the recording stand-in both run (tests/wordauto and
// tests/support), so that the stand-in keeps to what the engine does. Each
// case runs steps on the whole range of a new document, then compares the
// working range's text and positions and the document's text. The engine's
// test also compares each case's formatting, which the stand-in does not keep.

#include "wordauto/WordObjects.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// Steps are "op" or "op=value":
//   text=...     Range.Text := value (\r and \n as escapes)
//   start=N end=N  Range.Start / Range.End := N
//   collapse     Range.Start := Range.End
//   para         Range.InsertParagraphAfter
//   font=Name size=N align=N spacing=N   Font / ParagraphFormat settings
//   range=S,E    the range becomes Document.Range(S, E)
//   font?=Name size?=N   Font.Name / Font.Size read here must give the value
struct RangeCase {
  const char* name;
  QStringList steps;
  const char* rangeText;  // the working range afterwards, \r as an escape
  int start, end;
  const char* documentText;  // the whole range afterwards
};

const std::vector<RangeCase>& RangeCases();

// A text with CR and LF as the escapes \r and \n, as the cases write them.
QString Visible(QString text);

// Checks a step that reads formatting ("font?=Arial") on the working range.
using FormatRead = std::function<void(wordauto::Range& range, const QString& step)>;

// Runs the case on `document`, a new one, and checks the working range and
// the document's text afterwards. The steps that read formatting go to
// `formatRead`; without one they are passed over.
void ExpectRangeCase(wordauto::Document& document, const RangeCase& c, const FormatRead& formatRead = {});

}  // namespace testsupport
