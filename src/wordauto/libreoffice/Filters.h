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
  const css::beans::PropertyValue tagged = Property("UseTaggedPDF", css::uno::Any(true));
  return css::uno::Sequence<css::beans::PropertyValue>(&tagged, 1);
}

}  // namespace lo
