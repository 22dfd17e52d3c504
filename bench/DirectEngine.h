#pragma once
// The benchmark's own references, driven straight over UNO with no Word layer
// in between: a private engine started by hand, and the least work a letter
// needs from it (a new document, its text in one call, its formatting set once,
// its title, author and language, .docx with its form and a tagged PDF stored). It starts, prepares and reaches its
// engine as the engine's library does (launch, profile, pipe), and uses none of the Word objects it is the reference
// for.

#include "wordauto/libreoffice/ProfileSeed.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <memory>
#include <utility>
#include <vector>

namespace bench {

// One run of paragraphs that share their paragraph settings.
struct ParagraphBlock {
  int firstChar = 0;  // position of the block's first character, breaks counting one
  int length = 0;     // characters, the breaks between its paragraphs included
  short adjust = 0;   // ParaAdjust
  short spacingMode = 0;
  short spacingHeight = 100;
};

// What a letter is to the engine: its paragraphs, with CR between them, and
// the settings each stretch of them carries.
struct LetterContent {
  QString text;
  QString fontName = QStringLiteral("Arial");
  float fontSize = 12.0f;
  std::vector<ParagraphBlock> blocks;
  int paragraphs = 0;
  // What its files say of themselves; the language is the user's.
  QString title, author;
  // The custom text properties its Word document keeps (the form it was
  // made from), by name; the PDF keeps none.
  std::vector<std::pair<QString, QString>> storedForm;
};

// How a hand-started engine is prepared; the fields select the start-up
// variants that are compared.
struct EngineOptions {
  QStringList extraArguments;  // appended to the usual options
  // Files written into the new profile before the start.
  std::vector<lo::SeedFile> profileFiles;
  QString profileTemplate;  // when set, the new profile starts as a copy of this folder
};

class DirectEngine {
 public:
  explicit DirectEngine(EngineOptions options = {});
  ~DirectEngine();  // terminates the engine if it still runs
  DirectEngine(const DirectEngine&) = delete;
  DirectEngine& operator=(const DirectEngine&) = delete;

  // Launches soffice.bin with the private profile and pipe and waits for its
  // first UNO answer. Returns the seconds that took.
  double Start(double timeoutSeconds = 60.0);
  // How often the engine ended itself with exit code 81 to be started again.
  int Restarts() const;
  pid_t Pid() const;
  QString ProfileDir() const;

  // The least work for one letter: returns the seconds from the new document
  // to its close.
  double WriteLetter(const LetterContent& letter, const QString& docxPath, const QString& pdfPath);
  // The steps of the last direct letter, with their seconds.
  const std::vector<std::pair<QString, double>>& LastSteps() const;
  // Reads a stored letter back: its paragraphs and their settings.
  LetterContent ReadLetter(const QString& path);

  // The least work for checking words: the engine's spell checker (from its
  // linguistic service, made at the first call) asked whether each is valid
  // in US English, one call a word. Returns the seconds, the checker's making
  // included; `misspelt` (when given) gets how many it did not know.
  double CheckWords(const QStringList& words, int* misspelt = nullptr);

  // Ends the engine (XDesktop::terminate, then waits for the process) and
  // removes its profile (else the profile goes with this object).
  void Terminate(bool removeProfile = true);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
