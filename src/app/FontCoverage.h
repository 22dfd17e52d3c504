#pragma once
// Which characters of a text no installed font can draw: the word processor
// draws with the same fonts, and a PDF shows such characters as nothing or
// as boxes.

#include <QString>

namespace app {

// The characters of `text` that no installed font has, each once, in the
// order they come. Spaces, control characters and the invisible format
// characters (joiners, direction marks, variation selectors) don't count:
// no font is meant to draw them; nor do noncharacters and lone surrogates,
// which the letter's files leave out.
QString UndrawableCharacters(const QString& text);

}  // namespace app
