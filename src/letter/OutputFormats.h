#pragma once
// The formats a letter is saved in, each offered through the save dialog in
// turn: what the pass asks of the form, the dialog and the word processor
// for each is the format's row here.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace letter {

enum class Output { Word, Pdf };

struct OutputFormat {
  Output id;
  // What the program calls it where it names the format to the user.
  QString name;
  // The form's check box that asks for it (the window's object name).
  QString checkBox;
  // The save dialog's default extension, with its dot; an instance that
  // writes no Word 2007+ documents (NewWord false) is offered
  // `olderExtension` instead where there is one.
  QString extension;
  QString olderExtension;
  // The dialog's filter: this description, '|', the extension offered.
  QString description;
  // Document.SaveAs's FileFormat; none: omitted, the word processor's own
  // Word format.
  std::optional<std::int32_t> saveAsFormat;
  // Only an instance that writes Word 2007+ documents and PDF writes it.
  bool needsNewWord = false;
  // The file holds the letter as drawn with the fonts installed here, as the
  // preview's picture shows it: a character that no font has is lost in it.
  bool drawn = false;
  // The file keeps the form the letter was made from (StoredForm.h), for the
  // next letter to start from.
  bool storesForm = false;
};

// Every format, in the order a pass offers them.
std::span<const OutputFormat> OutputFormats();
const OutputFormat& FormatOf(Output id);

}  // namespace letter
