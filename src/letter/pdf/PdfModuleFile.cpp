#include "letter/pdf/PdfModule.h"

namespace letter {

const char* const kPdfModuleFile = SCRIVONA_PDF_MODULE_FILE;

}  // namespace letter
