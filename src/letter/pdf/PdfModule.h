#pragma once
// The PDF renderer as a module of its own, loaded at the first preview: QtPdf
// and what it brings (the network stack among it) are not loaded, relocated
// and initialised at every start of the program, while the word processor
// starts beside it, for a page that only a finished letter shows.

#include <QImage>
#include <QString>

namespace letter {

// The module's file name, as the build named it.
extern const char* const kPdfModuleFile;

// The one function the module exports: renders the PDF's first page `pixels`
// wide into `firstPage` and gives its page count; false when the file can't
// be read as a PDF.
inline constexpr char kRenderFirstPageSymbol[] = "scrivona_render_first_page";
using RenderFirstPageFunction = bool (*)(const QString& pdf, int pixels, QImage* firstPage, int* pages);

}  // namespace letter
