#include "letter/LetterPreview.h"

#include "letter/readers/ReadersModule.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <utility>

namespace letter {

namespace {

// What `f` returns, or nothing when it throws: a preview that can't be had
// is left out.
template <typename F>
auto Quietly(F&& f) -> std::optional<decltype(f())> {
  try {
    return f();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

namespace {

// The renderer, from the readers' module; none when the module can't be
// loaded (the preview is left out then).
RenderFirstPageFunction Renderer() {
  return reinterpret_cast<RenderFirstPageFunction>(ReadersModuleFunction(kRenderFirstPageSymbol));
}

}  // namespace

RenderedPdf RenderFirstPage(const QString& pdf, int width) {
  RenderedPdf rendered;
  const RenderFirstPageFunction render = Renderer();
  // As sharp as the screen shows it.
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  int pages = 0;
  if (!render || !render(pdf, qRound(width * ratio), &rendered.firstPage, &pages)) return {};
  rendered.pages = pages;
  if (!rendered.firstPage.isNull()) rendered.firstPage.setDevicePixelRatio(ratio);
  return rendered;
}

namespace {

// The letter as the word processor writes it as a PDF, into a private
// temporary folder, rendered. QTemporaryDir makes its folder with mode 0700
// and removes it with what it holds when it goes, here as soon as the page
// is rendered. A TMPDIR that doesn't exist makes QDir::tempPath() "": no
// folder then, rather than one in the current folder.
RenderedPdf RenderOwnPdf(wordauto::TWordDocument& document) {
  const QString temp = QDir::tempPath();
  if (temp.isEmpty()) return {};
  const QTemporaryDir folder(QDir(temp).filePath(QStringLiteral("scrivona-preview-XXXXXX")));
  if (!folder.isValid()) return {};
  const QString pdf = folder.filePath(QStringLiteral("letter.pdf"));
  const bool written = Quietly([&] {
                         document.SaveAs(wordauto::Variant(pdf), wordauto::Variant(wordauto::wdFormatPDF));
                         return true;
                       }).has_value();
  return written ? RenderFirstPage(pdf) : RenderedPdf{};
}

}  // namespace

QString FileIn(const SavedFiles& saved, Output format) {
  for (const SavedFile& file : saved)
    if (file.format == format) return file.path;
  return {};
}

LetterPreview TakePreview(wordauto::TWordDocument& document, bool pdfExport, SavedFiles saved) {
  LetterPreview preview;
  preview.saved = std::move(saved);
  if (pdfExport) {
    const QString pdfFile = FileIn(preview.saved, Output::Pdf);
    RenderedPdf rendered = pdfFile.isEmpty() ? RenderedPdf{} : RenderFirstPage(pdfFile);
    if (rendered.firstPage.isNull()) rendered = RenderOwnPdf(document);
    preview.firstPage = std::move(rendered.firstPage);
    preview.pages = rendered.pages;
  }
  preview.words = Quietly([&] { return int{document.ComputeStatistics(wordauto::wdStatisticWords)}; });
  if (!preview.pages)
    preview.pages = Quietly([&] { return int{document.ComputeStatistics(wordauto::wdStatisticPages)}; });
  return preview;
}

}  // namespace letter
