#pragma once
// What the tests read about processes from /proc: whether one still runs,
// its command line, CPU time and resident memory, which processes descend
// from this one or mention a text (a folder, a pipe's name) on their command
// line; and waiting for a condition within a bound.

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>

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
// The living processes other than this one whose command line mentions the
// text.
QList<pid_t> ProcessesMentioning(const QString& text);
// The living processes that descend from `root`.
QList<pid_t> Descendants(pid_t root);

// CPU time (user and system) in clock ticks, or -1.
long CpuTicks(pid_t pid);
// Stopped by a signal (a SIGSTOP takes effect some time after kill returns).
bool Stopped(pid_t pid);
// Resident memory in kB (VmRSS), or -1.
long ResidentKb(pid_t pid);

}  // namespace testsupport
