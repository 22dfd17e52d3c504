// Word's object model over the real LibreOffice engine: documents, ranges,
// formatting, saving. One engine serves the whole suite.

#include "EngineHelpers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using wordauto::EmptyParam;
using wordauto::OleVariant;
using wordauto::WordError;

class Engine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { application_ = wordauto::InstalledServer()(); }
  static void TearDownTestSuite() {
    if (application_) application_->Quit(wordauto::wdDoNotSaveChanges);
    application_.reset();
  }
  void TearDown() override {
    for (auto& document : documents_) {
      try {
        document->Close(wordauto::wdDoNotSaveChanges);
      } catch (const WordError&) {
      }
    }
  }

  std::shared_ptr<wordauto::Document> NewDocument() {
    auto document = application_->Documents()->Add();
    documents_.push_back(document);
    return document;
  }

  static std::shared_ptr<wordauto::Application> application_;
  std::vector<std::shared_ptr<wordauto::Document>> documents_;
};

std::shared_ptr<wordauto::Application> Engine::application_;

// One paragraph as the engine holds it: "text|alignment|spacing|font|size",
// alignment as L, C or R, spacing and size in points; several fonts or
// sizes joined by "+".
QString Describe(const lo::ParagraphProbe& p) {
  const char alignment = p.alignment == 2 ? 'R' : p.alignment == 1 ? 'C' : p.alignment == 0 ? 'L' : 'J';
  QStringList sizes;
  for (float s : p.sizes) sizes << QString::number(s);
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(p.text, QChar::fromLatin1(alignment), QString::number(p.lineSpacing),
           p.fontNames.join(u'+'), sizes.join(u'+'));
}

QStringList Paragraphs(wordauto::Document& document) {
  std::vector<lo::ParagraphProbe> paragraphs;
  QString error;
  if (!enginetest::Probe<ScrivonaLoParagraphs>(kScrivonaLoParagraphs)(&document, &paragraphs, &error))
    throw std::runtime_error(error.toStdString());
  QStringList described;
  for (const auto& p : paragraphs) described << Describe(p);
  return described;
}

QString Visible(QString text) {
  return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// Runs steps on a range of a new document. Each step is "op" or "op=value":
//   text=...     Range.Text := value (\r and \n as escapes in the table)
//   start=N end=N  Range.Start / Range.End := N
//   collapse     Range.Start := Range.End
//   para         Range.InsertParagraphAfter
//   font=Name size=N align=N spacing=N   Font / ParagraphFormat settings
//   range=S,E    the range becomes Document.Range(S, E)
void RunStep(wordauto::Document& document, std::shared_ptr<wordauto::Range>& range, const QString& step) {
  const QString op = step.section(u'=', 0, 0);
  const QString value = step.section(u'=', 1);
  if (op == u"text") range->SetText(QString(value).replace(QStringLiteral("\\r"), QStringLiteral("\r"))
                                        .replace(QStringLiteral("\\n"), QStringLiteral("\n")));
  else if (op == u"start") range->SetStart(value.toInt());
  else if (op == u"end") range->SetEnd(value.toInt());
  else if (op == u"collapse") range->SetStart(range->End());
  else if (op == u"para") range->InsertParagraphAfter();
  else if (op == u"font") range->Font()->SetName(value);
  else if (op == u"size") range->Font()->SetSize(value.toFloat());
  else if (op == u"align") range->ParagraphFormat()->SetAlignment(value.toInt());
  else if (op == u"spacing") range->ParagraphFormat()->SetLineSpacing(value.toFloat());
  else if (op == u"range") range = document.Range(value.section(u',', 0, 0).toInt(), value.section(u',', 1).toInt());
  else throw std::runtime_error("unknown step " + step.toStdString());
}

struct RangeCase {
  const char* name;
  QStringList steps;  // on the whole range of a new document
  const char* rangeText;  // the working range afterwards, \r as an escape
  int start, end;
  const char* documentText;  // the whole range afterwards
  QStringList paragraphs;    // see Describe
};

TEST_F(Engine, RangesBehaveAsWordsOverWritersText) {
  const QString d = QStringLiteral("|L|12|Liberation Serif|12");  // a new document's paragraph
  const RangeCase cases[] = {
      {"a new document is its final mark", {}, "\\r", 0, 1, "\\r", {d}},
      {"writing keeps the covered final mark after the text", {"text=Hello"}, "Hello\\r", 0, 6,
       "Hello\\r", {"Hello" + d}},
      {"CR LF, CR and LF each make one paragraph mark", {"text=A\\r\\nB\\rC\\nD"}, "A\\rB\\rC\\rD\\r", 0, 8,
       "A\\rB\\rC\\rD\\r", {"A" + d, "B" + d, "C" + d, "D" + d}},
      {"a text ending in a line end leaves an empty paragraph before the final mark",
       {"text=A\\r\\n"}, "A\\r\\r", 0, 3, "A\\r\\r", {"A" + d, d}},
      {"a range short of the end leaves the final mark out", {"text=Hello", "range=1,3"}, "el", 1, 3,
       "Hello\\r", {"Hello" + d}},
      {"writing into the middle replaces what is covered", {"text=Hello", "range=1,4", "text=ipp"},
       "ipp", 1, 4, "Hippo\\r", {"Hippo" + d}},
      {"an empty text deletes what is covered", {"text=A\\rB\\rC", "range=1,4", "text="}, "", 1, 1,
       "AC\\r", {"AC" + d}},
      {"the final mark can't be deleted", {"text=Hello", "text="}, "\\r", 0, 1, "\\r", {d}},
      {"collapsing at the end lies before the final mark", {"text=Hello", "collapse"}, "", 5, 5,
       "Hello\\r", {"Hello" + d}},
      {"text written at the collapsed end goes before the final mark",
       {"text=Hello", "collapse", "text= World"}, " World", 5, 11, "Hello World\\r", {"Hello World" + d}},
      {"the end can't pass the final mark", {"text=Hi", "range=0,2", "end=99"}, "Hi\\r", 0, 3, "Hi\\r",
       {"Hi" + d}},
      {"a start after the end moves the end with it", {"text=Hello", "range=1,2", "start=4"}, "", 4, 4,
       "Hello\\r", {"Hello" + d}},
      {"an end before the start moves the start with it", {"text=Hello", "range=3,4", "end=1"}, "", 1, 1,
       "Hello\\r", {"Hello" + d}},
      {"a paragraph after a range that covers the final mark goes before it",
       {"text=A", "para"}, "A\\r\\r", 0, 3, "A\\r\\r", {"A" + d, d}},
      {"a paragraph after a range inside the text follows the range",
       {"text=AB", "range=0,1", "para"}, "A\\r", 0, 2, "A\\rB\\r", {"A" + d, "B" + d}},
      {"a paragraph after a collapsed range at the end", {"text=A", "collapse", "para"}, "\\r", 1, 2,
       "A\\r\\r", {"A" + d, d}},
      {"positions count UTF-16 code units: a pair counts two",
       {QString::fromUtf16(u"text=x\U0001F600y\u00e9z"), "range=3,5"}, "y\u00e9", 3, 5,
       "x\U0001F600y\u00e9z\\r", {QString::fromUtf16(u"x\U0001F600y\u00e9z") + d}},
      {"settings on the whole new document carry to all text written later",
       {"font=Arial", "size=14", "spacing=24", "align=2", "text=A\\r\\nB"}, "A\\rB\\r", 0, 4, "A\\rB\\r",
       {"A|R|24|Arial|14", "B|R|24|Arial|14"}},
      {"a paragraph setting on a range touches only the paragraphs it holds",
       {"text=A\\rB\\rC", "range=2,4", "align=2"}, "B\\r", 2, 4, "A\\rB\\rC\\r",
       {"A" + d, "B|R|12|Liberation Serif|12", "C" + d}},
      {"line spacing in points on a 12-point rule", {"text=A\\rB", "range=0,1", "spacing=10"}, "A", 0, 1,
       "A\\rB\\r", {"A|L|9.96|Liberation Serif|12", "B" + d}},
      {"a font setting covers only the range's text", {"text=Hello", "range=1,3", "font=Arial"}, "el", 1, 3,
       "Hello\\r", {"Hello|L|12|Liberation Serif+Arial+Liberation Serif|12"}},
      {"a setting on an empty range goes to its paragraph and the text written there",
       {"text=A\\r\\n", "collapse", "spacing=24", "font=Arial", "text=B\\r\\nC"}, "B\\rC", 2, 5,
       "A\\rB\\rC\\r", {"A" + d, "B|L|24|Arial|12", "C|L|24|Arial|12"}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = NewDocument();
    auto range = document->Range();
    for (const QString& step : c.steps) RunStep(*document, range, step);
    EXPECT_EQ(Visible(range->Text()), QString::fromUtf8(c.rangeText));
    EXPECT_EQ(range->Start(), c.start);
    EXPECT_EQ(range->End(), c.end);
    EXPECT_EQ(Visible(document->Range()->Text()), QString::fromUtf8(c.documentText));
    EXPECT_EQ(Paragraphs(*document).join(u'\n'), c.paragraphs.join(u'\n'));
  }
}

}  // namespace
