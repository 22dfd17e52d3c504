#pragma once
// The engine's export filters that documents are stored with.

namespace lo {

inline constexpr const char* kDocxFilter = "MS Word 2007 XML";  // Word 2007+ (.docx)
inline constexpr const char* kDocFilter = "MS Word 97";         // Word 97 (.doc)
inline constexpr const char* kPdfFilter = "writer_pdf_Export";

}  // namespace lo
