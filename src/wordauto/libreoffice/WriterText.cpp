/*
 * Prepares text for Writer and moves Writer's cursors. ParagraphMarks normalizes line ends and
 * drops the characters Writer refuses. CursorSteps converts a UTF-16 offset into cursor steps.
 * MoveCursor walks a cursor in chunks small enough for the 16-bit step count.
 */
#include "wordauto/libreoffice/WriterText.h"

#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <algorithm>

namespace lo {

QString ParagraphMarks(const QString& text) {
  QString marked;
  marked.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      marked += u'\r';
      // The LF of a CR LF pair is skipped, so "a\r\nb" becomes "a\rb" with a single mark.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      marked += u'\r';
    } else if ((c.unicode() >= 0x20 && c.unicode() < 0xfffe) || c == u'\t') {
      marked += c;
    }
  }
  // Lone surrogates are replaced only after the filtering, on the text that will actually be sent.
  return WholePairs(marked);
}

int CursorSteps(const QString& text, int position) {
  int steps = position;
  const QChar* data = text.constData();
  // A pair is counted at its low half, so it removes exactly one step. For example, in "a😀b"
  // position 3 gives 2 steps.
  for (int i = 1; i < position; ++i) {
    if (data[i].isLowSurrogate() && data[i - 1].isHighSurrogate()) --steps;
  }
  return steps;
}

void MoveCursor(const css::uno::Reference<css::text::XTextCursor>& cursor, int steps, bool expand) {
  while (steps != 0) {
    // For example, 40000 steps go as 32767 and then 7233; a negative count goes left in the same
    // way.
    const int chunk = std::clamp(steps, -32767, 32767);
    const bool moved = chunk > 0 ? cursor->goRight(static_cast<sal_Int16>(chunk), expand)
                                 : cursor->goLeft(static_cast<sal_Int16>(-chunk), expand);
    if (!moved) throw wordauto::WordError(QStringLiteral("The document's text is not where this range expects it"));
    steps -= chunk;
  }
}

}  // namespace lo
