#pragma once
// The form a letter's Word document holds, read from the zip it is (libzip)
// and the package's XML, within the limits of LetterFile.h: its custom
// properties found through the package's relationships.

#include "letter/LetterFile.h"

#include <QByteArray>

#include <optional>

namespace letter {

// The failure, or nothing when `form` holds what `zip` (a whole file) stores.
std::optional<LetterFileFailure> ReadLetterZip(const QByteArray& zip, std::optional<FormValues>& form);

}  // namespace letter
