#pragma once
// The engine's export filters that documents are stored with.

#include "wordauto/libreoffice/UnoRuntime.h"

#include <com/sun/star/uno/Sequence.hxx>

namespace lo {

inline constexpr const char* kDocxFilter = "MS Word 2007 XML";  // Word 2007+ (.docx)
inline constexpr const char* kDocFilter = "MS Word 97";         // Word 97 (.doc)
inline constexpr const char* kPdfFilter = "writer_pdf_Export";

// The PDF filter's settings: a tagged PDF, whose structure (paragraphs in
// reading order) screen readers and text extractors follow.
inline css::uno::Sequence<css::beans::PropertyValue> PdfFilterData() {
  // Tagged, identified as PDF/UA-1 (accessible: screen readers follow its
  // tags) and as PDF/A-2b (for keeping: fonts embedded, colours defined by
  // an output intent), with XMP metadata that says so.
  const css::beans::PropertyValue values[] = {Property("UseTaggedPDF", css::uno::Any(true)),
                                              Property("PDFUACompliance", css::uno::Any(true)),
                                              Property("SelectPdfVersion", css::uno::Any(sal_Int32{2}))};
  return css::uno::Sequence<css::beans::PropertyValue>(values, 3);
}

}  // namespace lo
