#pragma once
// Writer's text as this layer writes it and moves through it.
//
// Writer makes a paragraph of CR but a line break of LF, and refuses a whole
// text that holds another control character (it inserts nothing and says
// nothing). Its cursor moves by characters, a paragraph break counting one
// and a surrogate pair counting one, at most 32767 at a time.

#include <QString>

#include <com/sun/star/text/XTextCursor.hpp>

namespace lo {

namespace css = com::sun::star;

// The text as it is written into Writer, each paragraph end as "\r": each
// CR LF, lone CR and lone LF becomes one paragraph mark. The other control
// characters but tab are left out, and so are U+FFFE and U+FFFF, which no
// XML file can hold (the Word format would carry them as "_xfffe_" escapes).
// A lone surrogate becomes U+FFFD.
QString ParagraphMarks(const QString& text);

// The cursor steps from the start of `text` to the UTF-16 position.
int CursorSteps(const QString& text, int position);

// Moves the cursor by any number of steps, right when positive; throws
// WordError when the text ends first.
void MoveCursor(const css::uno::Reference<css::text::XTextCursor>& cursor, int steps, bool expand);

}  // namespace lo
