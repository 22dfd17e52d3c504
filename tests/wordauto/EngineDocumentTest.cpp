// Word's object model over the real LibreOffice engine: documents, ranges,
// formatting, saving. One engine serves the whole suite.

#include "EngineHelpers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using wordauto::EmptyParam;
using wordauto::OleVariant;
using wordauto::WordError;

class Engine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { application_ = lo::EngineServer()(); }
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
QString Describe(const lo::HeldParagraph& p) {
  const char alignment = p.alignment == 2 ? 'R' : p.alignment == 1 ? 'C' : p.alignment == 0 ? 'L' : 'J';
  QStringList sizes;
  for (float s : p.sizes) sizes << QString::number(s);
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(p.text, QChar::fromLatin1(alignment), QString::number(p.lineSpacing),
           p.fontNames.join(u'+'), sizes.join(u'+'));
}

QStringList Paragraphs(wordauto::Document& document) {
  QStringList described;
  for (const auto& p : lo::Paragraphs(document)) described << Describe(p);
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
//   font?=Name size?=N   Font.Name / Font.Size read here must give the value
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
  else if (op == u"font?") EXPECT_EQ(range->Font()->Name(), value) << "read at " << step.toStdString();
  else if (op == u"size?") EXPECT_EQ(range->Font()->Size(), value.toFloat()) << "read at " << step.toStdString();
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
  // A new document's font, whichever the engine's locale gives it.
  const QString f = NewDocument()->Range()->Font()->Name();
  const QString d = "|L|12|" + f + "|12";  // a new document's paragraph
  const RangeCase cases[] = {
      {"a new document is its final mark", {}, "\\r", 0, 1, "\\r", {d}},
      {"writing keeps the covered final mark after the text", {"text=Hello"}, "Hello\\r", 0, 6,
       "Hello\\r", {"Hello" + d}},
      {"CR LF, CR and LF each make one paragraph mark", {"text=A\\r\\nB\\rC\\nD"}, "A\\rB\\rC\\rD\\r", 0, 8,
       "A\\rB\\rC\\rD\\r", {"A" + d, "B" + d, "C" + d, "D" + d}},
      {"control characters that Writer can't hold are left out, tabs kept",
       {QStringLiteral("text=a\x01" "b\x0b" "c\x0c" "d\x00" "e\tf")}, "abcde\tf\\r", 0, 8, "abcde\tf\\r", {"abcde\tf" + d}},
      {"a lone half of a surrogate pair becomes U+FFFD", {QString::fromUtf16(u"text=a") + QChar(0xd800) + u'b'},
       "a\ufffdb\\r", 0, 4, "a\ufffdb\\r", {"a\ufffdb" + d}},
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
       {"A" + d, "B|R|12|" + f + "|12", "C" + d}},
      {"line spacing in points on a 12-point rule", {"text=A\\rB", "range=0,1", "spacing=10"}, "A", 0, 1,
       "A\\rB\\r", {"A|L|9.96|" + f + "|12", "B" + d}},
      {"a font setting covers only the range's text", {"text=Hello", "range=1,3", "font=Arial"}, "el", 1, 3,
       "Hello\\r", {"Hello|L|12|" + f + "+Arial+" + f + "|12"}},
      {"a setting on an empty range goes to its paragraph and the text written there",
       {"text=A\\r\\n", "collapse", "spacing=24", "font=Arial", "text=B\\r\\nC"}, "B\\rC", 2, 5,
       "A\\rB\\rC\\r", {"A" + d, "B|L|24|Arial|12", "C|L|24|Arial|12"}},
      {"text written at an empty range in a paragraph takes the font set there, and only it",
       {"text=Hello", "range=0,2", "font=Courier", "collapse", "font=Arial", "text=XY", "font?=Arial",
        "range=0,2", "font?=Courier"},
       "He", 0, 2, "HeXYllo\\r", {"HeXYllo|L|12|Courier+Arial+" + f + "|12"}},
      {"a font setting on a range that ends after a mark leaves the next paragraph alone",
       {"text=A\\r\\nB", "range=0,2", "font=Arial"}, "A\\r", 0, 2, "A\\rB\\r", {"A|L|12|Arial|12", "B" + d}},
      {"the size read is the range's, or undefined where it is mixed",
       {"text=AB", "range=0,1", "size=20", "size?=20", "range=0,2", "size?=9999999", "range=1,2", "size?=12"},
       "B", 1, 2, "AB\\r", {"AB|L|12|" + f + "|20+12"}},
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

TEST_F(Engine, ReportsWordsVersionAndStaysHidden) {
  // This engine exports both Word 2007+ documents and PDF.
  EXPECT_EQ(application_->Version(), QStringLiteral("16.0"));
  EXPECT_NO_THROW(application_->SetVisible(false));
  EXPECT_THROW(application_->SetVisible(true), WordError);
}

TEST_F(Engine, TheActiveDocumentIsTheLastAddedThatIsStillOpen) {
  auto first = NewDocument();
  auto second = NewDocument();
  EXPECT_EQ(application_->ActiveDocument(), second);
  second->Close(wordauto::wdDoNotSaveChanges);
  EXPECT_EQ(application_->ActiveDocument(), first);
  // A closed document refuses every further call, its ranges' included.
  auto range = first->Range();
  first->Close(wordauto::wdDoNotSaveChanges, EmptyParam, EmptyParam);
  EXPECT_THROW(first->Range(), WordError);
  EXPECT_THROW(range->Text(), WordError);
  EXPECT_THROW(range->SetText(QStringLiteral("x")), WordError);
  EXPECT_THROW(first->SaveAs(QStringLiteral("/tmp/never.docx")), WordError);
  EXPECT_THROW(first->Close(wordauto::wdDoNotSaveChanges), WordError);
  // The suite's other cases close theirs: no document is open now.
  EXPECT_THROW(application_->ActiveDocument(), WordError);
}

TEST_F(Engine, RefusesWhatItDoesNotOffer) {
  auto document = NewDocument();
  auto range = document->Range();
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("letter.docx"));
  const OleVariant E = EmptyParam;
  struct Refusal {
    const char* what;
    std::function<void()> call;
  };
  const Refusal refusals[] = {
      {"Add with a template", [&] { application_->Documents()->Add(QStringLiteral("Normal.dotm")); }},
      {"Add visible", [&] { application_->Documents()->Add(E, E, E, true); }},
      {"SaveAs in Word 97 format (0)", [&] { document->SaveAs(file, std::int32_t{0}); }},
      {"SaveAs with a format given as text", [&] { document->SaveAs(file, QStringLiteral("17")); }},
      {"SaveAs with a password", [&] { document->SaveAs(file, E, E, QStringLiteral("secret")); }},
      {"SaveAs with the last argument", [&] {
         document->SaveAs(file, E, E, E, E, E, E, E, E, E, E, E, E, E, E, true);
       }},
      {"SaveAs without a name", [&] { document->SaveAs(QString()); }},
      {"SaveAs with a number for a name", [&] { document->SaveAs(std::int32_t{5}); }},
      {"SaveAs over a folder", [&] { document->SaveAs(folder.path()); }},
      {"Close saving the changes", [&] { document->Close(std::int32_t{-1}); }},
      {"Quit saving the changes", [&] { application_->Quit(std::int32_t{-1}); }},
      {"Range with a text position", [&] { document->Range(QStringLiteral("0")); }},
      {"Range with start after end", [&] { document->Range(std::int32_t{1}, std::int32_t{0}); }},
      {"alignment 7", [&] { range->ParagraphFormat()->SetAlignment(7); }},
      {"font size 0", [&] { range->Font()->SetSize(0.0f); }},
      {"an empty font name", [&] { range->Font()->SetName(QString()); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    try {
      r.call();
      ADD_FAILURE() << "no failure";
    } catch (const WordError& e) {
      EXPECT_FALSE(e.Text().isEmpty());
    }
  }
  EXPECT_FALSE(QFileInfo::exists(file));
  // None of them disturbed the instance or the document.
  range->SetText(QStringLiteral("still here"));
  EXPECT_EQ(document->Range()->Text(), QStringLiteral("still here\r"));
}

TEST_F(Engine, SavesUnderAnyFileNameAndKeepsTheDocumentOpen) {
  auto document = NewDocument();
  document->Range()->SetText(QStringLiteral("Dear Sir or Madam,\r\nI apply."));
  QTemporaryDir folder;
  const QString docx = folder.filePath(QString::fromUtf16(u"my letter #1 100% ready? Jürgen été.docx"));
  const QString pdf = folder.filePath(QString::fromUtf16(u"my letter #1 100% ready? Jürgen été.pdf"));
  {
    QFile old(docx);  // an existing file is replaced
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  document->SaveAs(docx);
  document->SaveAs(pdf, wordauto::wdFormatPDF);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
      << QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();

  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("word/document.xml")});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  EXPECT_EQ(unzip.exitCode(), 0);
  const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
  EXPECT_TRUE(xml.contains(QStringLiteral("Dear Sir or Madam,"))) << xml.left(300).toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("I apply.")));

  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  EXPECT_EQ(pdftotext.exitCode(), 0);
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Dear Sir or Madam,"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("I apply.")));

  // Still open, still the same text, and still writable.
  EXPECT_EQ(application_->ActiveDocument(), document);
  auto range = document->Range();
  range->SetStart(range->End());
  range->SetText(QStringLiteral(" More."));
  EXPECT_EQ(document->Range()->Text(), QStringLiteral("Dear Sir or Madam,\rI apply. More.\r"));
}

// A letter body of a megabyte, or of ten thousand lines, written and read
// back through one range; any walk over the text per character and call
// would show here as minutes. (Writer itself slows down far more than
// linearly on a single paragraph of that size, so the megabyte has lines.)
TEST_F(Engine, WritesAndReadsLongTextsInLinearTime) {
  struct Body {
    const char* what;
    QString text;
  };
  QString lines;
  for (int i = 0; i < 10000; ++i) lines += QStringLiteral("Line %1 of the letter.\r\n").arg(i);
  QString megabyte;
  while (megabyte.size() < (1 << 20))
    megabyte += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do.\r\n");
  const Body bodies[] = {
      {"one megabyte in lines of 66 characters", megabyte},
      {"ten thousand lines", lines},
  };
  for (const Body& body : bodies) {
    SCOPED_TRACE(body.what);
    auto document = NewDocument();
    auto range = document->Range();
    range->SetText(QStringLiteral("Dear Sir,\r\n"));
    range->SetStart(range->End());
    QElapsedTimer timer;
    timer.start();
    range->SetText(range->Text() + body.text);
    const qint64 written = timer.restart();
    const QString read = document->Range()->Text();
    const qint64 readBack = timer.restart();
    range->SetStart(range->End());
    range->SetText(QStringLiteral("Sincerely,"));
    const qint64 appended = timer.elapsed();
    const qint64 ms = written + readBack + appended;
    std::printf("%s: written in %lld ms, read back in %lld ms, appended to in %lld ms\n", body.what,
                static_cast<long long>(written), static_cast<long long>(readBack),
                static_cast<long long>(appended));
    EXPECT_EQ(read.size(), 10 + QString(body.text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).size() + 1);
    EXPECT_TRUE(document->Range()->Text().endsWith(QStringLiteral("Sincerely,\r")));
    EXPECT_LT(ms, 30000);
  }
}

// The cover letter's own sequence of calls, with a sender, an employer, a
// two-line body and the closing; what the engine holds afterwards is the
// letter: Arial 12 throughout, each block's lines in paragraphs of their own
// with the block's alignment and spacing.
TEST_F(Engine, ALetterComposedThroughOneWorkingRangeComesOutRight) {
  const QString crlf = QStringLiteral("\r\n");
  auto documents = application_->Documents();
  auto added = documents->Add(EmptyParam, EmptyParam, EmptyParam, EmptyParam);
  documents_.push_back(added);
  auto document = application_->ActiveDocument();
  document->Activate();
  auto range = document->Range(EmptyParam, EmptyParam);
  const auto blank = [](const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 0x20; });
  };
  const auto appendText = [&](const QString& s) {
    if (blank(s)) return;
    if (!blank(range->Text())) range->SetText(range->Text() + s);
    else range->SetText(s);
  };
  const auto appendLine = [&](const QString& s) {
    if (blank(s)) return;
    range->SetText(range->Text() + s + crlf);
  };
  const auto collapse = [&] { range->SetStart(range->End()); };

  range->Font()->SetName(QStringLiteral("Arial"));
  range->Font()->SetSize(12.0f);
  range->ParagraphFormat()->SetLineSpacing(12.0f);
  appendText(QStringLiteral("Jane Doe"));
  appendText(QStringLiteral("1 Main St"));
  appendText(QStringLiteral("555-1234"));
  appendText(QStringLiteral("Date: 12/15/26") + crlf);
  range->ParagraphFormat()->SetAlignment(wordauto::wdAlignParagraphRight);
  range->InsertParagraphAfter();
  range->Select();
  collapse();
  range->ParagraphFormat()->SetAlignment(wordauto::wdAlignParagraphLeft);
  appendLine(QStringLiteral("Mr Smith"));
  appendLine(QStringLiteral("Acme"));
  appendLine(QStringLiteral("2 High St"));
  appendLine(QStringLiteral("555-9876") + crlf);
  range->InsertParagraphAfter();
  range->Select();
  collapse();
  range->ParagraphFormat()->SetLineSpacing(10.0f);
  appendLine(QStringLiteral("First line.") + crlf + QStringLiteral("Second line.") + crlf);
  range->Select();
  collapse();
  const float size = range->Font()->Size();
  EXPECT_EQ(size, 12.0f);
  range->ParagraphFormat()->SetLineSpacing(size * 2.0f);
  appendLine(QStringLiteral("Sincerely,"));
  appendLine(QStringLiteral("(Signature)"));
  appendLine(QStringLiteral("Jane Doe."));
  appendLine(QStringLiteral("Enclosure Resume."));
  range->Select();

  const QStringList expected{
      "Jane Doe|R|12|Arial|12",   "1 Main St|R|12|Arial|12", "555-1234|R|12|Arial|12",
      "Date: 12/15/26|R|12|Arial|12", "|R|12|Arial|12",
      "Mr Smith|L|12|Arial|12",   "Acme|L|12|Arial|12",      "2 High St|L|12|Arial|12",
      "555-9876|L|12|Arial|12",   "|L|12|Arial|12",          "|L|12|Arial|12",
      "First line.|L|9.96|Arial|12", "Second line.|L|9.96|Arial|12", "|L|9.96|Arial|12",
      "Sincerely,|L|24|Arial|12", "(Signature)|L|24|Arial|12", "Jane Doe.|L|24|Arial|12",
      "Enclosure Resume.|L|24|Arial|12", "|L|24|Arial|12",
  };
  EXPECT_EQ(Paragraphs(*document).join(u'\n'), expected.join(u'\n'));
  EXPECT_EQ(Visible(range->Text()),
            QStringLiteral("Sincerely,\\r(Signature)\\rJane Doe.\\rEnclosure Resume.\\r"));
}

}  // namespace
