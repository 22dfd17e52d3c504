#include "Processes.h"

#include <QDir>
#include <QFile>

#include <map>
#include <unistd.h>

namespace bench {

namespace {

QByteArray ReadProc(pid_t pid, const char* entry) {
  QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry)));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

long Field(const QByteArray& status, const QByteArray& name) {
  for (const QByteArray& line : status.split('\n')) {
    if (line.startsWith(name + ':')) {
      QByteArray value = line.mid(name.size() + 1).trimmed();
      value.chop(value.endsWith(" kB") ? 3 : 0);
      return value.trimmed().toLong();
    }
  }
  return -1;
}

}  // namespace

Memory ReadMemory(pid_t pid) {
  const QByteArray status = ReadProc(pid, "status");
  return {Field(status, "VmHWM"), Field(status, "VmRSS")};
}

double CpuSeconds(pid_t pid) {
  const QByteArray stat = ReadProc(pid, "stat");
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return -1;
  // utime and stime are the 14th and 15th fields, counted from the pid.
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  if (fields.size() < 13) return -1;
  static const long ticks = sysconf(_SC_CLK_TCK);
  return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

std::vector<pid_t> EnginesBelow(pid_t root, const std::set<pid_t>& except) {
  // Parent of every process, from the fourth field of /proc/PID/stat (after
  // the command name in parentheses, which may itself hold spaces).
  std::multimap<pid_t, pid_t> children;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    const QByteArray stat = ReadProc(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 2) continue;
    children.emplace(fields[1].toInt(), pid);
  }
  std::vector<pid_t> found;
  std::vector<pid_t> pending{root};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    auto [from, to] = children.equal_range(parent);
    for (auto it = from; it != to; ++it) {
      pending.push_back(it->second);
      if (except.count(it->second)) continue;
      if (ReadProc(it->second, "comm").trimmed() == "soffice.bin") found.push_back(it->second);
    }
  }
  return found;
}

}  // namespace bench
