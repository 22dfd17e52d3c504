/*
 * Holds the range cases that both suites share, and runs them. ExpectRangeCase takes a document's
 * whole range and hands each step to RunStep. RunStep parses the step into an op and a value and
 * calls the matching Range, Font or ParagraphFormat method. A range= step replaces the working
 * range itself, so later steps act on the new one, and steps that read formatting go to the
 * caller's check. The final comparisons escape CR and LF with Visible so that they match the
 * cases' texts.
 */
#include "RangeSemantics.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace testsupport {

const std::vector<RangeCase>& RangeCases() {
  // Built once on first use. Each case holds a name, its steps, the working range's text, its
  // start and end, and the document's text, with CR and LF written as \r and \n. In the
  // middle-write case, "Hello" plus the final mark is 6 units; range 1,4 covers "ell", and writing
  // "ipp" gives "Hippo\r" with the range still 1..4. The control-character text is split into
  // pieces because a \x escape takes every hex digit after it, so "\x01b" would be one character.
  static const std::vector<RangeCase> cases{
      {"a new document is its final mark", {}, "\\r", 0, 1, "\\r"},
      {"writing keeps the covered final mark after the text", {"text=Hello"}, "Hello\\r", 0, 6, "Hello\\r"},
      {"CR LF, CR and LF each make one paragraph mark",
       {"text=A\\r\\nB\\rC\\nD"},
       "A\\rB\\rC\\rD\\r",
       0,
       8,
       "A\\rB\\rC\\rD\\r"},
      {"control characters that Writer can't hold are left out, tabs kept",
       {QStringLiteral("text=a\x01"
                       "b\x0b"
                       "c\x0c"
                       "d\x00"
                       "e\tf")},
       "abcde\tf\\r",
       0,
       8,
       "abcde\tf\\r"},
      {"a lone half of a surrogate pair becomes U+FFFD",
       {QString::fromUtf16(u"text=a") + QChar(0xd800) + u'b'},
       "a\ufffdb\\r",
       0,
       4,
       "a\ufffdb\\r"},
      {"a text ending in a line end leaves an empty paragraph before the final mark",
       {"text=A\\r\\n"},
       "A\\r\\r",
       0,
       3,
       "A\\r\\r"},
      {"a range short of the end leaves the final mark out", {"text=Hello", "range=1,3"}, "el", 1, 3, "Hello\\r"},
      {"writing into the middle replaces what is covered",
       {"text=Hello", "range=1,4", "text=ipp"},
       "ipp",
       1,
       4,
       "Hippo\\r"},
      {"an empty text deletes what is covered", {"text=A\\rB\\rC", "range=1,4", "text="}, "", 1, 1, "AC\\r"},
      {"the final mark can't be deleted", {"text=Hello", "text="}, "\\r", 0, 1, "\\r"},
      {"collapsing at the end lies before the final mark", {"text=Hello", "collapse"}, "", 5, 5, "Hello\\r"},
      {"text written at the collapsed end goes before the final mark",
       {"text=Hello", "collapse", "text= World"},
       " World",
       5,
       11,
       "Hello World\\r"},
      {"the end can't pass the final mark", {"text=Hi", "range=0,2", "end=99"}, "Hi\\r", 0, 3, "Hi\\r"},
      {"a start after the end moves the end with it", {"text=Hello", "range=1,2", "start=4"}, "", 4, 4, "Hello\\r"},
      {"an end before the start moves the start with it", {"text=Hello", "range=3,4", "end=1"}, "", 1, 1, "Hello\\r"},
      {"a paragraph after a range that covers the final mark goes before it",
       {"text=A", "para"},
       "A\\r\\r",
       0,
       3,
       "A\\r\\r"},
      {"a paragraph after a range inside the text follows the range",
       {"text=AB", "range=0,1", "para"},
       "A\\r",
       0,
       2,
       "A\\rB\\r"},
      {"a paragraph after a collapsed range at the end", {"text=A", "collapse", "para"}, "\\r", 1, 2, "A\\r\\r"},
      {"positions count UTF-16 code units: a pair counts two",
       {QString::fromUtf16(u"text=x\U0001F600y\u00e9z"), "range=3,5"},
       "y\u00e9",
       3,
       5,
       "x\U0001F600y\u00e9z\\r"},
      {"settings on the whole new document carry to all text written later",
       {"font=Arial", "size=14", "spacing=24", "align=2", "text=A\\r\\nB"},
       "A\\rB\\r",
       0,
       4,
       "A\\rB\\r"},
      {"a paragraph setting on a range touches only the paragraphs it holds",
       {"text=A\\rB\\rC", "range=2,4", "align=2"},
       "B\\r",
       2,
       4,
       "A\\rB\\rC\\r"},
      {"line spacing in points on a 12-point rule", {"text=A\\rB", "range=0,1", "spacing=10"}, "A", 0, 1, "A\\rB\\r"},
      {"a font setting covers only the range's text",
       {"text=Hello", "range=1,3", "font=Arial"},
       "el",
       1,
       3,
       "Hello\\r"},
      {"a setting on an empty range goes to its paragraph and the text written there",
       {"text=A\\r\\n", "collapse", "spacing=24", "font=Arial", "text=B\\r\\nC"},
       "B\\rC",
       2,
       5,
       "A\\rB\\rC\\r"},
      {"settings made on an empty paragraph stay with it when the text before it changes, a pair there included",
       {QString::fromUtf16(u"text=a\U0001F600b\\r\\r\\nC"), "range=5,5", "spacing=24", "font=Arial", "range=0,4",
        "text=X"},
       "X",
       0,
       1,
       "X\\r\\rC\\r"},
      {"text written at an empty range in a paragraph takes the font set there, and only it",
       {"text=Hello", "range=0,2", "font=Courier", "collapse", "font=Arial", "text=XY", "font?=Arial", "range=0,2",
        "font?=Courier"},
       "He",
       0,
       2,
       "HeXYllo\\r"},
      {"a font setting on a range that ends after a mark leaves the next paragraph alone",
       {"text=A\\r\\nB", "range=0,2", "font=Arial"},
       "A\\r",
       0,
       2,
       "A\\rB\\r"},
      {"writes inside text not yet in the engine join it, a replaced pair included",
       {QString::fromUtf16(u"text=a\U0001F600b"), "range=1,3", "text=c", "range=3,3", "text=d"},
       "d",
       3,
       4,
       "acbd\\r"},
      {"a write past the held text sends it where the copy says, a pair before it counted once",
       {QString::fromUtf16(u"text=a\U0001F600b"), "size?=12", "range=1,3", "text=c", "range=3,3", "text=d"},
       "d",
       3,
       4,
       "acbd\\r"},
      {"a font set at an empty range goes with every write there, and with the empty paragraph split off",
       {"text=Hello", "collapse", "font=Arial", "text=, Name", "text=, Name, Street\\r\\n"},
       ", Name, Street\\r",
       5,
       20,
       "Hello, Name, Street\\r\\r"},
      {"the size read is the range's, or undefined where it is mixed",
       {"text=AB", "range=0,1", "size=20", "size?=20", "range=0,2", "size?=9999999", "range=1,2", "size?=12"},
       "B",
       1,
       2,
       "AB\\r"},
  };
  return cases;
}

// Only CR and LF are escaped. A backslash already in the text stays as it is, so a written "\r"
// and a real CR look the same. The text is taken by value and changed in the copy.
QString Visible(QString text) {
  return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

namespace {

// range is a reference to the caller's working range, so a range= step replaces it for all the
// steps that follow.
void RunStep(wordauto::Document& document, std::shared_ptr<wordauto::Range>& range, const QString& step,
             const FormatRead& formatRead) {
  // op is what comes before the first '=' and value is everything after it, so a value may itself
  // hold '='. A step with no '=' is all op with an empty value, as in "collapse" and "para". An op
  // that no branch knows throws runtime_error, so a misspelt step fails the case instead of doing
  // nothing.
  const QString op = step.section(u'=', 0, 0);
  const QString value = step.section(u'=', 1);
  if (op == u"text")
    range->SetText(QString(value)
                       .replace(QStringLiteral("\\r"), QStringLiteral("\r"))
                       .replace(QStringLiteral("\\n"), QStringLiteral("\n")));
  else if (op == u"start") range->SetStart(value.toInt());
  else if (op == u"end") range->SetEnd(value.toInt());
  else if (op == u"collapse") range->SetStart(range->End());
  else if (op == u"para") range->InsertParagraphAfter();
  else if (op == u"font") range->Font()->SetName(value);
  else if (op == u"size") range->Font()->SetSize(value.toFloat());
  else if (op == u"align") range->ParagraphFormat()->SetAlignment(value.toInt());
  else if (op == u"spacing") range->ParagraphFormat()->SetLineSpacing(value.toFloat());
  else if (op == u"font?" || op == u"size?") {
    // Both reads get the whole step, for example "font?=Arial", and they are skipped when no check
    // was given.
    if (formatRead) formatRead(*range, step);
  } else if (op == u"range") range = document.Range(value.section(u',', 0, 0).toInt(), value.section(u',', 1).toInt());
  else throw std::runtime_error("unknown step " + step.toStdString());
}

}  // namespace

void ExpectRangeCase(wordauto::Document& document, const RangeCase& c, const FormatRead& formatRead) {
  // Every case starts from the whole range of a new document, which holds the final mark alone:
  // text "\r", positions 0..1.
  auto range = document.Range();
  for (const QString& step : c.steps) RunStep(document, range, step, formatRead);
  // The expected texts are UTF-8, so escapes in them such as U+FFFD come through decoded.
  EXPECT_EQ(Visible(range->Text()), QString::fromUtf8(c.rangeText));
  EXPECT_EQ(range->Start(), c.start);
  EXPECT_EQ(range->End(), c.end);
  // A fresh whole range reads the entire document, wherever the working range ended.
  EXPECT_EQ(Visible(document.Range()->Text()), QString::fromUtf8(c.documentText));
}

}  // namespace testsupport
