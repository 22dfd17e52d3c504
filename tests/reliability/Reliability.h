#pragma once
// What the end-to-end reliability tests share: the main window with the real
// engine, its scripted save dialog and recorded messages, a second client on
// the engine's pipe, the processes and folders of the run, and file systems
// that refuse a save. (Readers of the files, looks at processes and the
// second client are in tests/support.)
//
// The test program runs in a temporary folder of its own (TMPDIR, set before
// anything starts), so every private profile of its engines lands there and
// "nothing left" looks at its own run only. (The cases that point TMPDIR at a
// folder that can't hold a profile find theirs in /tmp by its engine.)

#include "EngineClient.h"
#include "EngineHelpers.h"
#include "Fakes.h"
#include "FileReaders.h"
#include "Printers.h"
#include "Processes.h"
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace rel {

using namespace std::chrono_literals;

// The test program's own temporary folder.
QString RunFolder();

// In a death test's child: makes the main window as the program does, its
// messages printed, its engine given these bounds. A failed start ends the
// process as the program does (exit code 0); a window that was made ends it
// with exit code 3.
[[noreturn]] void MakeTheWindowAndExit(const lo::Bounds& bounds = {});

// The values a user can type, by the field's name.
struct FormValues {
  QString eName, eAddress, eTelephone, eEmployerName, eBusinessName, eBusinessAddress, eBusinessTelephone, Memo;
};

// The main window with the real engine, created and shown as the program
// does, its dialog and messages the test's, its engines given the bounds.
class EngineWindow {
 public:
  explicit EngineWindow(std::function<void()> endProcess = {}) : EngineWindow(lo::Bounds{}, std::move(endProcess)) {}
  explicit EngineWindow(const lo::Bounds& bounds, std::function<void()> endProcess = {});
  ~EngineWindow();

  app::TFMain& Window() { return *window_; }
  const lo::EngineInfo& Engine() const { return engine_; }
  bool Started() const { return window_ != nullptr; }

  void Fill(const FormValues& values);
  FormValues Values() const;
  void SetChecks(bool word, bool pdf);
  // Presses "Create cover letter" (the pass runs before it returns).
  void Create();
  int Page() const;
  // Back to the form page with the fields kept, as "Edit" does.
  void BackToForm();
  // Closes and destroys the window, as the program's end does.
  void Close();

  testsupport::ScriptedSaveDialog dialog;
  testsupport::RecordedMessages messages;

 private:
  lo::EngineInfo engine_;
  std::unique_ptr<app::TFMain> window_;
};

// One window and engine that the cases of a test program share where an
// earlier case leaves nothing behind for the next; made at its first use,
// ended by EndSharedWindow (the test program's end) or by a case that ends
// it on purpose.
EngineWindow& SharedWindow();
void EndSharedWindow();

// The second UNO client's looks (EngineClient.h), a failure to ask added to
// the case's (-1, nothing).
int OpenComponents(const QString& pipeName);
// The load arguments of each open document, as "Name=Value" texts.
std::vector<QStringList> OpenDocumentArguments(const QString& pipeName);

// A setting of the engine's configuration ("true", "3").
QString ConfigValue(const QString& pipeName, const QString& node, const QString& name);

// A tmpfs mounted at a folder (made when missing), or its mount options
// changed; false when that can't be done here (not the superuser).
bool MountTmpfs(const QString& at, const char* options, unsigned long flags = 0);
bool RemountTmpfs(const QString& at, unsigned long flags, const char* options);
// Fills the file system of a folder to its last block, with a file "filler".
void FillUp(const QString& folder);

// The processes of this run's engines that are still alive, and its private
// profile folders.
QList<pid_t> EngineProcesses();
QStringList ProfileFolders();
// Where the engine's pipe is, a Unix socket in /tmp, and whether it is still
// there.
QString PipePath(const QString& pipeName);
bool PipeLeft(const QString& pipeName);

}  // namespace rel
