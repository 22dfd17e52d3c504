// The readers' module's exported entry points (ReadersModule.h).

#include "letter/readers/LetterZip.h"
#include "letter/readers/ReadersModule.h"

#include <QPainter>
#include <QPdfDocument>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) bool scrivona_render_first_page(const QString& pdf, int pixels,
                                                                                  QImage* firstPage, int* pages) {
  QPdfDocument document;
  if (document.load(pdf) != QPdfDocument::Error::None || document.pageCount() < 1) return false;
  *pages = document.pageCount();
  const QSizeF points = document.pagePointSize(0);
  if (points.isEmpty()) return true;
  const QSize size(pixels, qRound(pixels * points.height() / points.width()));
  // QtPdf leaves what the page doesn't paint transparent: the page is
  // white paper.
  *firstPage = QImage(size, QImage::Format_RGB32);
  firstPage->fill(Qt::white);
  QPainter(firstPage).drawImage(0, 0, document.render(0, size));
  return true;
}

extern "C" __attribute__((visibility("default"))) bool scrivona_read_letter_zip(const QByteArray& zip,
                                                                                letter::FormValues* form,
                                                                                letter::LetterFileFailure* failure) {
  std::optional<letter::FormValues> read;
  if (const auto failed = letter::ReadLetterZip(zip, read)) {
    *failure = *failed;
    return false;
  }
  *form = std::move(*read);
  return true;
}

static_assert(std::is_same_v<decltype(&scrivona_render_first_page), letter::RenderFirstPageFunction>);
static_assert(std::is_same_v<decltype(&scrivona_read_letter_zip), letter::ReadLetterZipFunction>);
