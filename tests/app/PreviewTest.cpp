// The letter's preview on the confirmation page: the line under the picture,
// what a screen reader hears of both, where a click on the picture goes, and
// where they sit as the window is resized.

#include "WindowFixture.h"
#include "app/PreviewPicture.h"

#include <QAccessible>
#include <QLabel>
#include <QPromise>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using apptest::Window;

const QString kDocx = QStringLiteral("/letters/Jane Doe cover letter.docx");
const QString kPdf = QStringLiteral("/letters/Jane Doe cover letter.pdf");

// A page's picture of the size the pass renders: US Letter or A4 at 230 px
// wide.
QImage Page(int height = 298) {
  QImage page(letter::kPreviewWidth, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  return page;
}

letter::LetterPreview Preview(std::optional<int> pages, std::optional<int> words, QString word, QString pdf,
                              QImage picture = Page()) {
  letter::SavedFiles saved;
  if (!word.isEmpty()) saved.push_back({letter::Output::Word, std::move(word)});
  if (!pdf.isEmpty()) saved.push_back({letter::Output::Pdf, std::move(pdf)});
  return {pages, words, std::move(saved), std::move(picture), {}};
}

QAccessibleInterface* Accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// Shows the confirmation page with the preview given, as a pass does.
void ShowDone(Window& w, const letter::LetterPreview& preview) {
  w.window->ShowPreview(preview);
  w.window->ShowDonePage();
  QApplication::processEvents();
}

struct LineCase {
  const char* what;
  letter::LetterPreview preview;
  const char* text;
  const char* spoken;
};

TEST(Preview, TheLineSaysHowLongTheLetterIsAndWhereItWent) {
  const LineCase cases[] = {
      {"one page, both saved", Preview(1, 243, kDocx, kPdf),
       "1 page · 243 words · Saved: Jane Doe cover letter.docx, Jane Doe cover letter.pdf",
       "1 page. 243 words. Saved: Jane Doe cover letter.docx, Jane Doe cover letter.pdf."},
      {"over one page, only the Word document", Preview(2, 512, kDocx, QString()),
       "2 pages — a cover letter usually fits on one · 512 words · Saved: Jane Doe cover letter.docx",
       "2 pages — a cover letter usually fits on one. 512 words. Saved: Jane Doe cover letter.docx."},
      {"only the PDF", Preview(1, 250, QString(), kPdf), "1 page · 250 words · Saved: Jane Doe cover letter.pdf",
       "1 page. 250 words. Saved: Jane Doe cover letter.pdf."},
      {"both dialogs cancelled, one word", Preview(1, 1, QString(), QString()), "1 page · 1 word · Not saved",
       "1 page. 1 word. Not saved."},
      {"no pages known: no picture, an older word processor's document",
       Preview(std::nullopt, 243, QStringLiteral("/letters/letter.doc"), QString(), QImage()),
       "243 words · Saved: letter.doc", "243 words. Saved: letter.doc."},
      {"nothing known", Preview(std::nullopt, std::nullopt, QString(), QString(), QImage()), "Not saved", "Not saved."},
  };
  Window w;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShowDone(w, c.preview);
    auto* line = w.Get<QLabel>("lPreview");
    EXPECT_EQ(line->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(line->isVisible());
    // Read out as the page shows, like the confirmation above it.
    EXPECT_EQ(Accessible(line)->role(), QAccessible::Notification);
    EXPECT_EQ(Accessible(line)->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    EXPECT_EQ(w.Get("imPreview")->isVisible(), !c.preview.firstPage.isNull());
  }
}

struct ClickCase {
  const char* what;
  QString word, pdf;
  std::vector<QUrl> opened;
  const char* description;  // what a screen reader hears of where it goes
};

TEST(Preview, AClickOnThePictureOpensTheSavedPdfElseTheWordDocument) {
  const ClickCase cases[] = {
      {"both saved: the PDF", kDocx, kPdf, {QUrl::fromLocalFile(kPdf)}, "Opens Jane Doe cover letter.pdf"},
      {"only the Word document", kDocx, QString(), {QUrl::fromLocalFile(kDocx)}, "Opens Jane Doe cover letter.docx"},
      {"nothing saved: nothing", QString(), QString(), {}, ""},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    ShowDone(w, Preview(1, 243, c.word, c.pdf));
    auto* picture = w.Get<app::PreviewPicture>("imPreview");
    ASSERT_TRUE(picture->isVisible());
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->PageRect().center());
    EXPECT_EQ(w.opened, c.opened);
    EXPECT_EQ(picture->cursor().shape(), c.opened.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);

    // A screen reader's user presses it as its action.
    QAccessibleInterface* accessible = Accessible(picture);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Picture of the letter's first page"));
    EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.description));
    EXPECT_EQ(picture->toolTip(), QString::fromUtf8(c.description));
    ASSERT_NE(accessible->actionInterface(), nullptr);
    const bool pressable =
        accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressable, !c.opened.empty());
    w.opened.clear();
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.opened, c.opened);
  }
}

TEST(Preview, APassShowsTheLettersPreview) {
  Window w;
  w.Type("eName", QStringLiteral("Jane Doe"));
  w.Click("chPDF");
  w.CreateLetter();
  ASSERT_EQ(w.Page(), 1);
  // The stand-in writes no PDF: no picture, its own count of the pages.
  EXPECT_FALSE(w.Get("imPreview")->isVisible());
  EXPECT_EQ(w.Get<QLabel>("lPreview")->text(), QStringLiteral("1 page · 12 words · Saved: letter.docx, letter.pdf"));
  EXPECT_TRUE(w.messages.shown.empty());
}

// The page of a PDF saved is rendered while the pass closes its document:
// the confirmation page shows what is known at once, and the picture and the
// page count when they come, unless another letter's preview came meanwhile.
TEST(Preview, ThePictureRenderedMeanwhileComesWithItsPageCount) {
  Window w;
  QPromise<letter::RenderedPdf> first, second;
  letter::LetterPreview pending = Preview(std::nullopt, 243, kDocx, kPdf, QImage());
  pending.rendering = first.future();
  first.start();
  ShowDone(w, pending);
  auto* line = w.Get<QLabel>("lPreview");
  EXPECT_EQ(line->text(), QStringLiteral("243 words · Saved: Jane Doe cover letter.docx, Jane Doe cover letter.pdf"));
  EXPECT_FALSE(w.Get("imPreview")->isVisible());

  first.addResult(letter::RenderedPdf{Page(), 2});
  first.finish();
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_EQ(line->text(),
            QString::fromUtf8("2 pages — a cover letter usually fits on one · 243 words · Saved: Jane Doe "
                              "cover letter.docx, Jane Doe cover letter.pdf"));
  EXPECT_TRUE(w.Get("imPreview")->isVisible());
  EXPECT_EQ(Accessible(line)->text(QAccessible::Name).left(8), QStringLiteral("2 pages "));

  // A rendering that can't be had leaves the picture and the count out.
  pending.rendering = second.future();
  second.start();
  ShowDone(w, pending);
  second.addResult(letter::RenderedPdf{});
  second.finish();
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_EQ(line->text(), QStringLiteral("243 words · Saved: Jane Doe cover letter.docx, Jane Doe cover letter.pdf"));
  EXPECT_FALSE(w.Get("imPreview")->isVisible());

  // The next letter's preview is given before this one's page is rendered.
  QPromise<letter::RenderedPdf> late;
  pending.rendering = late.future();
  late.start();
  ShowDone(w, pending);
  ShowDone(w, Preview(1, 12, QString(), kPdf));
  late.addResult(letter::RenderedPdf{Page(), 3});
  late.finish();
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_EQ(line->text(), QStringLiteral("1 page · 12 words · Saved: Jane Doe cover letter.pdf"));
}

// The picture's rectangle and the line's, in the page.
struct Placed {
  QRect picture, line;
};

Placed PlacedOn(const Window& w) {
  QWidget* page = w.Get("tsDone");
  auto* picture = w.Get<app::PreviewPicture>("imPreview");
  const QRect drawn = picture->PageRect().translated(picture->mapTo(page, QPoint(0, 0)));
  QWidget* line = w.Get("lPreview");
  return {drawn, QRect(line->mapTo(page, QPoint(0, 0)), line->size())};
}

TEST(Preview, SitsCentredUnderTheButtonsAndGivesWayOnAShortPage) {
  struct SizeCase {
    const char* what;
    int pictureHeight;
    QSize window;
    QSize drawn;  // the picture as drawn
  };
  const SizeCase cases[] = {
      {"US Letter, at the initial size", 298, {628, 672}, {230, 298}},
      {"US Letter, wider and taller", 298, {828, 772}, {230, 298}},
      {"A4, wider and taller: at its own size", 325, {828, 772}, {230, 325}},
      // Shorter: the picture keeps its shape and leaves room for the line.
      {"A4, at the initial size", 325, {628, 672}, {0, 0}},
      {"US Letter, narrower and lower", 298, {520, 620}, {0, 0}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    w.window->resize(c.window);
    ShowDone(w, Preview(1, 243, kDocx, kPdf, Page(c.pictureHeight)));
    const Placed placed = PlacedOn(w);
    const int page = w.Get("tsDone")->width();
    const int pageHeight = w.Get("tsDone")->height();
    // Under "Quit", centred on the page like the buttons.
    EXPECT_EQ(placed.picture.top(), w.At("bQuit").bottom() + 1 + 15 + 1) << "the border above it";
    EXPECT_LE(std::abs(2 * placed.picture.left() + placed.picture.width() - page), 1);
    if (!c.drawn.isEmpty()) {
      EXPECT_EQ(placed.picture.size(), c.drawn);
    } else {
      EXPECT_LT(placed.picture.height(), c.pictureHeight);
      EXPECT_NEAR(placed.picture.width() * c.pictureHeight, placed.picture.height() * letter::kPreviewWidth,
                  c.pictureHeight);
    }
    // The line right under it, whole on the page, centred.
    EXPECT_EQ(placed.line.top(), placed.picture.bottom() + 1 + 1 + 6);
    EXPECT_LE(placed.line.bottom(), pageHeight);
    EXPECT_LE(std::abs(2 * placed.line.left() + placed.line.width() - page), 1);
    EXPECT_EQ(w.Get<QLabel>("lPreview")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  }
}

}  // namespace
