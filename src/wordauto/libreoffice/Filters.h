#pragma once
// The engine's export filters that documents are stored with, and which of
// them each format of Document.SaveAs is stored with.

#include "wordauto/WordObjects.h"
#include "wordauto/libreoffice/UnoRuntime.h"

#include <com/sun/star/uno/Sequence.hxx>

#include <cstdint>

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

// How a document is stored in one format: the filter, and what it is given
// besides.
struct ExportFilter {
  const char* name;
  // The filter's settings (its FilterData); none when null.
  css::uno::Sequence<css::beans::PropertyValue> (*settings)();
  // The format stores the document's statistics (the Word formats do), so
  // that they are brought up to date before the save.
  bool storesStatistics;
  // The format stores the document's custom properties (the Word formats
  // do; a PDF holds none of them).
  bool storesCustomProperties;
};

inline constexpr ExportFilter kDocxExport{kDocxFilter, nullptr, true, true};
inline constexpr ExportFilter kDocExport{kDocFilter, nullptr, true, true};
inline constexpr ExportFilter kPdfExport{kPdfFilter, &PdfFilterData, false, false};

// The formats that Document.SaveAs is given (a WdSaveFormat), each with its
// filter. With no format given, a document is stored in the newest Word
// format the engine writes (DefaultFilter in Application.h).
struct SaveFormat {
  std::int32_t format;
  const ExportFilter* filter;
};
inline constexpr SaveFormat kSaveFormats[] = {{wordauto::wdFormatPDF, &kPdfExport}};

// The filter of a WdSaveFormat; null when the format is not offered.
inline const ExportFilter* FilterOf(std::int32_t format) {
  for (const SaveFormat& offered : kSaveFormats)
    if (offered.format == format) return offered.filter;
  return nullptr;
}

}  // namespace lo
