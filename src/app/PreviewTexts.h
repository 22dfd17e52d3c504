#pragma once
// What the confirmation page says of the letter's preview: the line under
// the picture, as shown and as a screen reader says it, and where a click on
// the picture goes.

#include "letter/LetterPreview.h"

#include <QString>

namespace app {

struct PreviewTexts {
  // "1 page · 243 words · Saved: Jane Doe cover letter.docx, Jane Doe cover
  // letter.pdf"; over one page "2 pages — a cover letter usually fits on
  // one"; "Not saved" when no file was written. What is unknown is left out.
  QString line;
  // The same parts as sentences, with no signs to be read out.
  QString spokenLine;
  // The file a click on the picture opens: the PDF (a file that holds the
  // letter as drawn), else the first file saved; empty when nothing was
  // saved. And what the picture says of it ("Opens
  // Jane Doe cover letter.pdf").
  QString target;
  QString opens;
};

PreviewTexts TextsOf(const letter::LetterPreview& preview);

}  // namespace app
