#pragma once
// The program's one word-processor instance: started hidden while the main
// window is created, asked whether it writes Word 2007+ documents and PDF
// (the version gate), and told to quit when the window is destroyed.

#include "letter/MessageBox.h"
#include "wordauto/WordWrappers.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace letter {

inline const QString kWordMissingMessage =
    QStringLiteral("Scrivona requires LibreOffice Writer to be installed!");

// Reads an integer from a text: optional leading spaces, an optional sign,
// then decimal digits and nothing after them. Anything else, the empty text
// and numbers outside the 32-bit range included, reads as 0.
std::int32_t ReadInteger(const QString& text);

// Decides from two readings of Application.Version whether the instance is
// taken to write ".docx" documents and PDF.
bool VersionGate(const QString& firstReading, const QString& secondReading);

// Starts a new, hidden instance into WordApplication and sets NewWord: a new
// wrapper, a new instance connected, hidden, its version read twice and
// passed through the gate. Returns false when any step failed; the instance
// is then ended if it was launched, WordApplication holds nothing, NewWord is
// left as it was, and `failure` (when given) gets the error.
bool TryStartWordInstance(std::unique_ptr<wordauto::TWordApplication>& WordApplication,
                          bool& NewWord, wordauto::ServerFactory server,
                          std::optional<wordauto::WordError>* failure = nullptr);

// The start-up message for a failed start: that the word processor is
// required, and on a second line the cause when it is one the user can
// mend (no temporary folder could hold the instance's files).
QString StartFailedMessage(const std::optional<wordauto::WordError>& failure);

// Starts the instance as TryStartWordInstance does. When it fails, the message
// box shows the start-up message and `endProcess` is called (by default it
// ends the process at once with exit code 0); it does not return.
void StartWordInstance(std::unique_ptr<wordauto::TWordApplication>& WordApplication,
                       bool& NewWord, MessageBox& messages,
                       wordauto::ServerFactory server = wordauto::InstalledServer(),
                       const std::function<void()>& endProcess = {});

// Tells the instance to quit without saving and frees the wrapper; every
// failure is swallowed, and when the quit fails the wrapper is kept.
void EndWordInstance(std::unique_ptr<wordauto::TWordApplication>& WordApplication);

}  // namespace letter
