/*
 * Reads processes' state from the raw files under /proc, and a read gives nothing once the process
 * is gone. The stat line is split after the last ')' so that each helper counts its fields from
 * the state onward, and Alive, Descendants, CpuTicks and Stopped all build on that split.
 * Eventually polls any condition until a deadline, and GoneWithin uses it with Alive.
 */
#include "Processes.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <signal.h>
#include <unistd.h>

#include <thread>

namespace testsupport {

namespace {

// An empty result stands for a process that has exited or can't be read, and callers take it as
// gone.
QByteArray ReadProc(pid_t pid, const char* entry) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The fields of /proc/PID/stat after the command name in parentheses (which
// may itself hold spaces): the state first, then the parent, ...
QList<QByteArray> StatFields(pid_t pid) {
  const QByteArray line = ReadProc(pid, "stat");
  // The last ')' is used because the command name may itself hold one. For "42 (a b) S 1 ..."
  // close is 7 and mid(9) gives "S 1 ...", so fields[0] is the state and fields[1] the parent.
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return {};
  return line.mid(close + 2).split(' ');
}

QList<pid_t> Processes() {
  QList<pid_t> pids;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (number) pids << pid;
  }
  return pids;
}

}  // namespace

bool Alive(pid_t pid) {
  // Signal 0 only tests that the pid exists. Pids of 0 or less are refused first, because kill
  // would take them as process groups. A zombie still passes kill, so the state in stat decides.
  if (pid <= 0 || kill(pid, 0) != 0) return false;
  const QList<QByteArray> fields = StatFields(pid);
  return !fields.isEmpty() && fields.front() != "Z";
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound,
                std::chrono::milliseconds every) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

bool GoneWithin(pid_t pid, std::chrono::milliseconds bound) {
  return Eventually([pid] { return !Alive(pid); }, bound);
}

QList<QByteArray> CommandLine(pid_t pid) {
  QByteArray arguments = ReadProc(pid, "cmdline");
  // Each argument ends in a NUL, and dropping the last one keeps split from adding an empty
  // argument: "a\0b\0" gives [a, b].
  if (arguments.endsWith('\0')) arguments.chop(1);
  return arguments.isEmpty() ? QList<QByteArray>{} : arguments.split('\0');
}

std::optional<QByteArray> OptionValue(pid_t pid, const QByteArray& option) {
  for (const QByteArray& argument : CommandLine(pid))
    if (argument.startsWith(option)) return argument.mid(option.size());
  return std::nullopt;
}

QString EnginePipeName(pid_t engine) {
  const QByteArray accept = OptionValue(engine, "--accept=pipe,name=").value_or(QByteArray());
  const qsizetype end = accept.indexOf(';');
  return QString::fromLatin1(end < 0 ? accept : accept.left(end));
}

QByteArray CommandName(pid_t pid) { return ReadProc(pid, "comm").trimmed(); }

QList<pid_t> ProcessesMentioning(const QString& text) {
  QList<pid_t> found;
  const QByteArray needle = text.toUtf8();
  for (const pid_t pid : Processes()) {
    if (pid != getpid() && ReadProc(pid, "cmdline").contains(needle) && Alive(pid)) found << pid;
  }
  return found;
}

QList<pid_t> Descendants(pid_t root) {
  QMap<pid_t, pid_t> parents;
  for (const pid_t pid : Processes()) {
    const QList<QByteArray> fields = StatFields(pid);
    if (fields.size() > 1 && fields[0] != "Z") parents[pid] = fields[1].toInt();
  }
  QList<pid_t> found;
  for (auto it = parents.begin(); it != parents.end(); ++it) {
    // Walks up each process's parents until init (1) or a pid not in the map (0). Root itself is
    // never listed, because the walk starts at the parent.
    for (pid_t p = it.value(); p > 1; p = parents.value(p, 0)) {
      if (p == root) {
        found << it.key();
        break;
      }
    }
  }
  return found;
}

long CpuTicks(pid_t pid) {
  // utime and stime: the 14th and 15th fields, counted from the pid.
  const QList<QByteArray> fields = StatFields(pid);
  // fields[0] is the third stat field, so field n sits at index n - 3: utime at 11, stime at 12.
  return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : -1;
}

bool Stopped(pid_t pid) {
  const QList<QByteArray> fields = StatFields(pid);
  return !fields.isEmpty() && (fields[0] == "T" || fields[0] == "t");
}

long StatusKb(pid_t pid, const char* field) {
  const QByteArray name = QByteArray(field) + ':';
  for (const QByteArray& line : ReadProc(pid, "status").split('\n')) {
    // "VmRSS:\t  1234 kB" gives "1234 kB" after trimming, and its first word gives 1234.
    if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').front().toLong();
  }
  return -1;
}

long ResidentKb(pid_t pid) { return StatusKb(pid, "VmRSS"); }

}  // namespace testsupport
