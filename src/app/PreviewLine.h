#pragma once
// The line under the letter's preview on the confirmation page: its length
// and where it went, as shown and as a screen reader says it.

#include "letter/LetterPreview.h"

#include <QString>

namespace app {

struct PreviewLine {
  // "1 page · 243 words · Saved: Jane Doe cover letter.docx, Jane Doe cover
  // letter.pdf"; over one page "2 pages — a cover letter usually fits on
  // one"; "Not saved" when no file was written. What is unknown is left out.
  QString text;
  // The same parts as sentences, with no signs to be read out.
  QString spoken;
};

PreviewLine DescribePreview(const letter::LetterPreview& preview);

// The file the preview opens: the PDF, else the Word document; empty when
// nothing was saved.
QString PreviewTarget(const letter::LetterPreview& preview);

}  // namespace app
