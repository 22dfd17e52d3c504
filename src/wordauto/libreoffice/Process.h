#pragma once
// One process, started with fork and exec from the calling thread. It gets
// SIGKILL when that thread ends (PR_SET_PDEATHSIG), so the program's end, a
// SIGKILL included, ends it too; the engine thread, which lives as long as
// the program, is the one to start an engine from.
// It runs in a process group of its own, out of reach of the terminal's
// signals.

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <mutex>
#include <optional>

namespace lo {

class Process {
 public:
  Process() = default;
  ~Process();  // kills and reaps it if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Throws WordError when the program can't be started. With a temporary
  // folder, the program gets it as its TMPDIR.
  void Start(const QString& program, const QStringList& arguments, const QString& temporaryFolder = {});
  pid_t Pid() const;
  bool Running();
  // Running, but stopped by a signal (SIGSTOP, SIGTSTP) or a debugger.
  bool Stopped();
  // The exit status once it has ended (128 + signal number when killed);
  // never blocks.
  std::optional<int> Poll();
  // Waits until it has ended or the time is up; true when it has ended.
  bool WaitFor(int milliseconds);
  // SIGKILL, then reaps it.
  void Kill();
  // Sends a signal, from any thread; a process already reaped is left alone.
  void Signal(int signal);

 private:
  mutable std::mutex mutex_;
  pid_t pid_ = 0;
  std::optional<int> status_;
};

}  // namespace lo
