#pragma once
// Stand-ins for what the window gives a letter pass besides its fields: a
// save dialog that answers from a script and notes what it was offered, and
// a message box that records what it showed. Either writes into a shared log
// when given one, beside the recording word processor's calls. The tests,
// the benchmark's passes and the window preview all use these.

#include "letter/CoverLetter.h"
#include "letter/MessageBox.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

// The shape of the pointer as the user sees it, or nothing for the ordinary
// one; a test of the window hands the stand-ins its way of reading it.
using PointerReader = std::function<std::optional<Qt::CursorShape>()>;

// What the user does in one run of the save dialog: confirms a path, cancels
// (std::nullopt), or confirms the suggested name in a folder. `whileOpen`
// runs while the dialog is open, before it answers: the pass has composed the
// document and not yet saved it.
struct Answer {
  Answer(const QString& path, std::function<void()> whileOpen = {});
  Answer(std::optional<QString> path, std::function<void()> whileOpen = {});
  Answer(std::nullopt_t, std::function<void()> whileOpen = {});
  static Answer SuggestedNameIn(const QString& folder, std::function<void()> whileOpen = {});

  std::optional<QString> path;  // the folder, for the suggested name
  bool suggestedName = false;
  std::function<void()> whileOpen;
};

class ScriptedSaveDialog : public letter::SaveDialog {
 public:
  // One answer for each run, in order; a run beyond them is answered with
  // `otherwise`, or, without it, fails the test and cancels.
  std::deque<Answer> answers;
  std::optional<Answer> otherwise;
  // When set, each property read and write and each run is logged, as
  // `SaveDialog.FileName = "letter"` and `SaveDialog.Execute() -> true`.
  std::vector<QString>* log = nullptr;
  // When set, the pointer is noted as each dialog is set up (at its
  // DefaultExt, while the pass is at work) and as it opens.
  PointerReader notePointer;

  // Noted at each run, in order: the DefaultExt and the FileName offered.
  std::vector<QString> offered;
  std::vector<QString> suggested;
  std::vector<std::optional<Qt::CursorShape>> pointerWhileSetUp;
  std::vector<std::optional<Qt::CursorShape>> pointerWhileOpen;

  QString DefaultExt() const override;
  void SetDefaultExt(const QString& extension) override;
  QString FileName() const override;
  void SetFileName(const QString& fileName) override;
  QString Filter() const override;
  void SetFilter(const QString& filter) override;
  bool Execute() override;

 private:
  void Log(const QString& line) const;
  QString Read(const QString& property, const QString& value) const;
  void Write(const QString& property, const QString& value) const;

  QString defaultExt_ = QStringLiteral("docx");  // as the program's dialog starts
  QString fileName_;
  QString filter_;
};

class RecordedMessages : public letter::MessageBox {
 public:
  std::vector<QString> shown;
  // When set, each message is logged as "message: " and its text.
  std::vector<QString>* log = nullptr;
  // When set, the pointer is noted with each message.
  PointerReader notePointer;
  std::vector<std::optional<Qt::CursorShape>> pointer;
  // When true, each message is written to stderr as "message: " and its
  // text, where the parent of a death test reads it.
  bool printed = false;

  void Show(const QString& text) override;

  // The questions asked, as "text [yes|no]", and the answers given to them
  // in turn (none left: `no`).
  std::vector<QString> asked;
  std::vector<bool> answers;
  bool Ask(const QString& text, const QString& yes, const QString& no) override;
};

}  // namespace testsupport
