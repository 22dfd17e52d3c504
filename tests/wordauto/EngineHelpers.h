#pragma once
// What the engine tests share: the engine's library and what they may ask
// of its instances, and looks at the processes and folders of one run.

#include "Inspection.h"
#include "Profile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <thread>

// gtest shows texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace enginetest {

// A process that exists and is not a zombie.
inline bool Alive(pid_t pid) {
  if (pid <= 0 || kill(pid, 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close < 0 || line.mid(close + 2, 1) != "Z";
}

inline bool GoneWithin(pid_t pid, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (Alive(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The living processes whose command line mentions the text.
inline QList<pid_t> ProcessesMentioning(const QString& text) {
  QList<pid_t> found;
  const QByteArray needle = text.toUtf8();
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number || pid == getpid()) continue;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    if (cmdline.readAll().contains(needle) && Alive(pid)) found << pid;
  }
  return found;
}

// The private folders of instances in a temporary folder.
inline QStringList ProfileFolders(const QString& temp) {
  return QDir(temp).entryList({QLatin1String(lo::kProfilePrefix) + u'*'}, QDir::Dirs | QDir::Hidden);
}

}  // namespace enginetest
