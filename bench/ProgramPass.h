#pragma once
// The program's side: its word-processor start-up, and one letter pass with
// the window's part scripted (every dialog confirmed at once with the name
// the program suggests, in a folder of the benchmark's).

#include "letter/WordInstance.h"
#include "wordauto/WordServer.h"

#include <QString>

#include <sys/types.h>
#include <memory>

namespace bench {

// The program's instance, from `server`, and its engine's process once
// started.
struct OurEngine {
  explicit OurEngine(wordauto::ServerFactory server = wordauto::InstalledServer()) : word(std::move(server)) {}
  letter::WordInstance word;
  pid_t pid = -1;
};

// The program's own word-processor start-up and version gate: a new hidden
// instance, its version read and passed through the gate. Returns the
// seconds it took; throws when the start failed.
double StartOurs(OurEngine& ours);

// Quits the instance, as the program does at its end.
void EndOurs(OurEngine& ours);

struct PassOutput {
  double seconds = 0;
  double benchCpu = 0;   // CPU seconds of this process during the pass
  double engineCpu = 0;  // and of the engine
  QString docx, pdf;
  // With `timePreview`: the seconds of the letter's preview, taken once more
  // of the letter's open document as the pass shows its own (the pass's
  // `seconds` then count them too): as the pass takes it, from the PDF
  // saved, and from a PDF of its own, as when no PDF was saved.
  double previewSeconds = 0;
  double ownPdfPreviewSeconds = 0;
};

// One letter pass with `memo` as the letter's text, saved in `folder`; throws
// when it showed a message, wrote no files or showed no picture of the
// letter.
PassOutput OnePass(OurEngine& ours, const QString& memo, const QString& folder, bool timePreview = false);

}  // namespace bench
