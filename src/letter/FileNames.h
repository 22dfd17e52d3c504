#pragma once
// The names that the two saves offer and use: the suggested file name, and
// the confirmed name with the save's own extension.

#include <QString>

namespace letter {

// The sender's name followed by " cover letter", as a file name: a '/' in the
// name would point into another folder, so each one becomes '-'; a '"' would
// split the name in the save dialog, so each one becomes '\''. Nothing else
// is changed, leading and trailing spaces included. A file name holds at most
// 255 bytes as the file system gets it: when the name with " cover letter"
// and `extension` (with its dot: ".docx") would be longer, the sender's name
// is cut at the end of the last whole character (a grapheme cluster) that
// fits.
QString SuggestedFileName(const QString& senderName, const QString& extension);

// The path with `extension` (with its dot: ".docx") as its extension. What
// follows the last dot of the file's own name is taken for an extension and
// replaced, unless it holds a space ("J. R. Smith cover letter" is a name, not
// "J" with the extension " R. Smith cover letter"); a dot that begins the
// file's name (a hidden file), or that lies in a folder name, never counts.
// Otherwise the extension is appended. A name that already ends in the
// extension keeps it once.
QString WithExtension(const QString& path, const QString& extension);

}  // namespace letter
