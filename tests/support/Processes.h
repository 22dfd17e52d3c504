#pragma once
// What the tests and the benchmark read about processes from /proc: whether
// one still runs, its command line and name, the pipe an engine accepts on,
// CPU time and memory, which processes descend from this one or mention a
// text (a folder, a pipe's name) on their command line; and waiting for a
// condition within a bound. Needs no test framework.

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace testsupport {

using namespace std::chrono_literals;

// A process that exists and is not a zombie.
bool Alive(pid_t pid);
// Waits for a condition, up to a bound, looking at it every `every`.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound,
                std::chrono::milliseconds every = 20ms);
// Waits up to a bound for the process to be gone.
bool GoneWithin(pid_t pid, std::chrono::milliseconds bound);

// The process's arguments, the program first; none once it is gone.
QList<QByteArray> CommandLine(pid_t pid);
// What follows `option` in the first argument that starts with it, or
// nothing when no argument does.
std::optional<QByteArray> OptionValue(pid_t pid, const QByteArray& option);
// The name of the pipe an engine process accepts UNO connections on
// (--accept=pipe,name=NAME;urp;...), or nothing.
QString EnginePipeName(pid_t engine);
// The process's command name (/proc/PID/comm: at most 15 bytes), or nothing
// once it is gone.
QByteArray CommandName(pid_t pid);
// The living processes other than this one whose command line mentions the
// text.
QList<pid_t> ProcessesMentioning(const QString& text);
// The living processes that descend from `root`.
QList<pid_t> Descendants(pid_t root);

// CPU time (user and system) in clock ticks, or -1.
long CpuTicks(pid_t pid);
// Stopped by a signal (a SIGSTOP takes effect some time after kill returns).
bool Stopped(pid_t pid);
// A figure of /proc/PID/status in kB ("VmRSS", "VmHWM"), or -1.
long StatusKb(pid_t pid, const char* field);
// Resident memory in kB (VmRSS), or -1.
long ResidentKb(pid_t pid);

}  // namespace testsupport
