// Input that a word processor or a file format may choke on, each row
// through a real pass to a Word document and a PDF, and each file read back
// by its own reader (the Word document's XML, pdftotext). A character the
// Word format can't store is left out and the rest kept, in the letter and
// in the form the Word document keeps. The rows share one engine.

#include "Reliability.h"

#include "app/Dialogs.h"
#include "letter/CoverLetter.h"
#include "letter/FileNames.h"
#include "letter/StoredForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRawFont>
#include <QTimer>
#include <QtTest/QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

using rel::FormValues;
using testsupport::Answer;

struct Row {
  const char* name;
  FormValues values;
  QStringList inDocx;  // texts the Word document must hold, each in one paragraph or across
  QStringList inPdf;   // texts the PDF's text must hold
  QStringList notInDocx;
  int minPages = 1;
  // The font the PDF's text of the row relies on: without a font that has
  // its characters the word processor draws boxes, and the text is lost.
  const char* font = nullptr;
};

// The installed font families that have every character of a text but its
// spaces and joiners.
QStringList FontsWith(const QString& text) {
  QStringList families;
  for (const QString& family : QFontDatabase::families()) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    bool all = raw.isValid();
    for (const char32_t c : text.toUcs4()) {
      if (!all) break;
      if (QChar::isSpace(c) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) continue;
      all = raw.supportsCharacter(c);
    }
    if (all) families << family;
  }
  return families;
}

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

FormValues Plain() {
  return {QStringLiteral("Jane Doe"),  QStringLiteral("12 High Street"),        QStringLiteral("555-0100"),
          QStringLiteral("Mr. Smith"), QStringLiteral("Acme Widgets"),          QStringLiteral("1 Main Road"),
          QStringLiteral("555-0199"),  QStringLiteral("I would like to apply.")};
}

QString U(const char16_t* s) { return QString::fromUtf16(s); }

FormValues EveryField(const QString& value) { return {value, value, value, value, value, value, value, value}; }

std::vector<Row> Rows() {
  std::vector<Row> rows;
  {
    // Control characters and NUL: Writer refuses them, the Word format can't
    // hold them; they are left out, the rest kept. Tab stays.
    QString v = QStringLiteral("Ctl");
    for (char16_t c : {0x00, 0x01, 0x07, 0x08, 0x0b, 0x0c, 0x1b, 0x1f}) v += QChar(c);
    v += QStringLiteral("End\tTab");
    FormValues fields = EveryField(v);
    fields.eName = QStringLiteral("Jane Doe");
    rows.push_back({"ControlCharactersAndNulInEveryFieldButTheName",
                    fields,
                    {QStringLiteral("CtlEnd\tTab")},
                    {QStringLiteral("CtlEnd")},
                    {}});
    // In the name they go into the suggested file name too.
    rows.push_back({"ControlCharactersAndNulInTheName",
                    EveryField(v),
                    {QStringLiteral("CtlEnd\tTab")},
                    {QStringLiteral("CtlEnd")},
                    {}});
  }
  rows.push_back({"NoncharactersTheXmlCantHold",
                  EveryField(U(u"Non\uFFFEchar\uFFFFacters")),
                  {QStringLiteral("Noncharacters")},
                  {QStringLiteral("Noncharacters")},
                  {}});
  rows.push_back({"LoneSurrogates",
                  EveryField(QStringLiteral("Lone") + QChar(0xD800) + QStringLiteral("High") + QChar(0xDC00) +
                             QStringLiteral("Low")),
                  {U(u"Lone\uFFFDHigh\uFFFDLow")},
                  {QStringLiteral("Lone")},
                  {}});
  {
    FormValues v = Plain();
    v.eName = U(u"Jane \U0001F600 Doe");
    v.Memo = U(u"Thanks \U0001F44D\U0001F3FD and \u2764\uFE0F.");
    rows.push_back({"Emoji",
                    v,
                    {U(u"Jane \U0001F600 Doe"), U(u"Thanks \U0001F44D\U0001F3FD and \u2764\uFE0F.")},
                    {U(u"Jane \U0001F600 Doe"), U(u"\U0001F44D\U0001F3FD and \u2764\uFE0F.")},
                    {},
                    1,
                    "Symbola (fonts-symbola)"});
  }
  {
    FormValues v = Plain();
    v.eName = U(u"\u05D3\u05E0\u05D4 \u05DB\u05D4\u05DF");
    v.eBusinessName = U(u"\u0634\u0631\u0643\u0629 \u0627\u0644\u0623\u0645\u0644");
    v.Memo = U(u"\u0623\u0648\u062F \u0627\u0644\u062A\u0642\u062F\u0645 (apply) \u05DC\u05DE\u05E9\u05E8\u05D4.");
    // pdftotext gives right-to-left runs between embedding marks.
    rows.push_back({"RightToLeft", v, {v.eName, v.eBusinessName, v.Memo}, {v.eName, QStringLiteral("apply")}, {}});
  }
  {
    FormValues v = Plain();
    v.eName = U(u"\u5C71\u7530\u592A\u90CE");
    v.eBusinessAddress = U(u"\u6771\u4EAC\u90FD\u5343\u4EE3\u7530\u533A 1-1");
    v.Memo =
        U(u"\u5FA1\u793E\u306E\u6C42\u4EBA\u306B\u5FDC\u52DF\u3044\u305F\u3057\u307E\u3059\u3002\uD55C\uAD6D\uC5B4");
    rows.push_back({"Cjk",
                    v,
                    {v.eName, v.eBusinessAddress, v.Memo},
                    {v.eName, v.eBusinessAddress, v.Memo},
                    {},
                    1,
                    "Noto Sans CJK (fonts-noto-cjk)"});
  }
  {
    FormValues v = Plain();
    v.eAddress = QStringLiteral(" \t  \t ");
    v.eEmployerName = QStringLiteral("\t\t");
    rows.push_back({"OnlySpacesAndTabs",
                    v,
                    {QStringLiteral("Jane Doe"), QStringLiteral("Acme Widgets")},
                    {QStringLiteral("Acme Widgets")},
                    {}});
  }
  {
    FormValues v = Plain();
    QString body;
    for (int i = 0; body.size() < qsizetype{1024} * 1024; ++i)
      body += QStringLiteral("Paragraph %1 of a long letter: ").arg(i) + QString(960, u'w') + u'\n';
    body += QStringLiteral("The very last words.");
    v.Memo = body;
    rows.push_back({"OneMegabyteBody",
                    v,
                    {QStringLiteral("Paragraph 0 of"), QStringLiteral("The very last words.")},
                    {QStringLiteral("The very last words.")},
                    {},
                    100});
  }
  {
    FormValues v = Plain();
    QStringList lines;
    for (int i = 0; i < 10000; ++i) lines << QStringLiteral("Line %1").arg(i);
    v.Memo = lines.join(u'\n');
    rows.push_back({"TenThousandLines",
                    v,
                    {QStringLiteral("Line 0\nLine 1\n"), QStringLiteral("\nLine 9999\n")},
                    {QStringLiteral("Line 9999")},
                    {},
                    100});
  }
  {
    FormValues v = Plain();
    v.eName = QStringLiteral("A/B\\C:D*E?F\"G<H>I|J#K%L");
    rows.push_back({"SenderNameWithFileNameCharacters", v, {v.eName, v.eName + u'.'}, {QStringLiteral("J#K%L")}, {}});
  }
  return rows;
}

class BadInput : public ::testing::TestWithParam<Row> {};

TEST_P(BadInput, ACorrectLetterInTheChosenFolderOrTheOneMessage) {
  const Row row = GetParam();
  QTemporaryDir base(QDir::tempPath() + QStringLiteral("/input-XXXXXX"));
  const QString folder = base.filePath(QStringLiteral("chosen"));
  QDir().mkpath(folder);

  rel::EngineWindow& w = rel::SharedWindow();
  w.messages.shown.clear();
  w.dialog.offered.clear();
  w.dialog.suggested.clear();
  w.BackToForm();
  w.Fill(row.values);
  const rel::FormValues typed = w.Values();
  w.SetChecks(true, true);
  // The user keeps the suggested name and picks the folder.
  w.dialog.answers = {Answer::SuggestedNameIn(folder), Answer::SuggestedNameIn(folder)};
  w.Create();

  if (!w.messages.shown.empty()) {
    // The one message is a sound answer too, with the form kept and nothing
    // written anywhere.
    EXPECT_EQ(w.messages.shown, std::vector<QString>{letter::kPassFailedMessage});
    EXPECT_EQ(w.Page(), 0);
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("chosen")});
    EXPECT_EQ(rel::OpenComponents(w.Engine().pipeName), 0);
    const rel::FormValues after = w.Values();
    EXPECT_EQ(after.eName, typed.eName);
    EXPECT_EQ(after.Memo, typed.Memo);
    return;
  }
  ASSERT_EQ(w.dialog.offered.size(), 2u);
  EXPECT_EQ(w.Page(), 1);
  // Each file in the chosen folder, named as suggested, nowhere else.
  // The name as the file system holds it (a lone surrogate can only be
  // U+FFFD there).
  const QString docxSuggested = letter::SuggestedFileName(typed.eName, QStringLiteral(".docx"));
  const QString pdfSuggested = letter::SuggestedFileName(typed.eName, QStringLiteral(".pdf"));
  EXPECT_EQ(w.dialog.suggested, (std::vector<QString>{docxSuggested, pdfSuggested}));
  const QString docx = QFile::decodeName(QFile::encodeName(docxSuggested)) + QStringLiteral(".docx");
  const QString pdf = QFile::decodeName(QFile::encodeName(pdfSuggested)) + QStringLiteral(".pdf");
  QStringList expected{docx, pdf};
  expected.sort();
  EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name), expected);
  EXPECT_EQ(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{QStringLiteral("chosen")});

  const QString docxText = testsupport::DocxText(folder + u'/' + docx);
  const QString pdfText = testsupport::PdfText(folder + u'/' + pdf);
  for (const QString& text : row.inDocx)
    EXPECT_TRUE(docxText.contains(text)) << text.toStdString() << "\nin\n" << docxText.left(2000).toStdString();
  for (const QString& text : row.inPdf) {
    EXPECT_TRUE(pdfText.contains(text))
        << text.toStdString() << "\nin\n"
        << pdfText.left(2000).toStdString()
        << (row.font ? "\nThe PDF's text relies on a font that has these characters: " + std::string(row.font) +
                           " (installed by scripts/install-deps); the fonts here that have them: " +
                           FontsWith(text).join(QStringLiteral(", ")).toStdString()
                     : std::string());
  }
  EXPECT_GE(testsupport::PdfPages(folder + u'/' + pdf), row.minPages);
  // The closing is there after whatever came before it.
  EXPECT_TRUE(docxText.contains(QStringLiteral("Sincerely,\n(Signature)\n")));
  EXPECT_TRUE(docxText.endsWith(QStringLiteral("Enclosure Resume.")) ||
              docxText.contains(QStringLiteral("Enclosure Resume.\n")));
  EXPECT_EQ(rel::OpenComponents(w.Engine().pipeName), 0);

  // The Word document keeps the form as it was typed, read back from its
  // custom properties; the PDF holds nothing of them.
  const std::optional<letter::FormValues> kept =
      letter::FormFrom(testsupport::DocxCustomProperties(folder + u'/' + docx));
  ASSERT_TRUE(kept) << "no form in the Word document";
  EXPECT_EQ(*kept, testsupport::StoredFormOf(letter::ValuesOf(w.Window())));
  EXPECT_EQ(testsupport::PdfInfo(folder + u'/' + pdf).value(QStringLiteral("Custom Metadata")), QStringLiteral("no"));
  EXPECT_FALSE(testsupport::PdfHolds(testsupport::PdfContent(folder + u'/' + pdf), QStringLiteral("Scrivona")));

  // The form still holds what was typed.
  w.BackToForm();
  const rel::FormValues after = w.Values();
  EXPECT_EQ(after.eName, typed.eName);
  EXPECT_EQ(after.Memo, typed.Memo);
}

INSTANTIATE_TEST_SUITE_P(Input, BadInput, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The program's own save dialog, offered the suggested name of a sender
// whose name holds the characters other systems forbid in file names, or is
// longer than a file name may be: the user presses Enter, and the name is
// saved as it stands, in the folder the dialog shows.
TEST(InputDialog, ASuggestedNameWithFileNameCharactersIsSavedAsItStands) {
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/dialog-XXXXXX"));
  for (const QString& sender :
       {QStringLiteral("A/B\\C:D*E?F\"G<H>I|J#K%L"), QStringLiteral("*"), QStringLiteral("Jane [Doe] ?"),
        QStringLiteral("Jane \"JD\" Doe"), QString(300, u'a'), QString::fromUtf16(u"Zo\u00EB ").repeated(80)}) {
    QWidget owner;
    app::FileSaveDialog dialog(&owner);
    dialog.Dialog().setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.SetDefaultExt(QStringLiteral(".docx"));
    dialog.SetFilter(QStringLiteral("Microsoft Word document|.docx"));
    const QString suggested = letter::SuggestedFileName(sender, QStringLiteral(".docx"));
    dialog.SetFileName(folder.filePath(suggested));
    int ticks = 0;
    bool stuck = false;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != &dialog.Dialog()) return;
      auto* edit = dialog.Dialog().findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (ticks++ == 0) {
        QTest::keyClick(edit, Qt::Key_Return);
      } else if (ticks > 20) {
        stuck = true;
        dialog.Dialog().reject();
      }
    });
    timer.start();
    const bool accepted = dialog.Execute();
    EXPECT_FALSE(stuck) << sender.toStdString() << ": Enter did not save the suggested name";
    EXPECT_TRUE(accepted) << sender.toStdString();
    EXPECT_EQ(dialog.FileName(), folder.filePath(suggested + QStringLiteral(".docx")));
  }
}

}  // namespace
