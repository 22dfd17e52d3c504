#pragma once
// How the tests show Qt's values in failure messages: a text quoted, with its
// line ends, tabs, backslashes and quotes escaped (as the recording stand-in's
// log writes it), a list of texts in braces, a rectangle and a size in pixels;
// and the form a letter's file gives, or why it gives none. GoogleTest finds
// these by the value's type.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

namespace testsupport {

// "\"A\\r\\n\"" for "A\r\n".
QString Quoted(const QString& text);

}  // namespace testsupport

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);
void PrintTo(const QRect& rect, std::ostream* out);  // "10,3 600x118"
void PrintTo(const QSize& size, std::ostream* out);  // "628x672"

namespace letter {

struct FormValues;
enum class LetterFileFailure;

// Each value, a long one cut short after 200 characters, with its length.
void PrintTo(const FormValues& values, std::ostream* out);
// The failure's name: "Damaged".
void PrintTo(LetterFileFailure failure, std::ostream* out);

}  // namespace letter
