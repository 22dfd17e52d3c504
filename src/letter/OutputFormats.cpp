#include "letter/OutputFormats.h"

#include "wordauto/WordObjects.h"

#include <algorithm>
#include <array>

namespace letter {

namespace {

const std::array<OutputFormat, 2>& Table() {
  static const std::array<OutputFormat, 2> formats{{
      {.id = Output::Word,
       .name = QStringLiteral("Word document"),
       .checkBox = QStringLiteral("chWord"),
       .extension = QStringLiteral(".docx"),
       .olderExtension = QStringLiteral(".doc"),
       .description = QStringLiteral("Microsoft Word document"),
       .saveAsFormat = std::nullopt,
       .storesForm = true},
      {.id = Output::Pdf,
       .name = QStringLiteral("PDF"),
       .checkBox = QStringLiteral("chPDF"),
       .extension = QStringLiteral(".pdf"),
       .olderExtension = QString(),
       .description = QStringLiteral("PDF document"),
       .saveAsFormat = wordauto::wdFormatPDF,
       .needsNewWord = true,
       .drawn = true},
  }};
  return formats;
}

}  // namespace

std::span<const OutputFormat> OutputFormats() { return Table(); }

const OutputFormat& FormatOf(Output id) {
  const auto& formats = Table();
  return *std::find_if(formats.begin(), formats.end(), [id](const OutputFormat& f) { return f.id == id; });
}

}  // namespace letter
