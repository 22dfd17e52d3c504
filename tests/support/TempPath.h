#pragma once
// The process's temporary folder (TMPDIR, which QDir::tempPath reads at each
// call) made a new empty folder, or one that can't be made, for as long as
// this lives.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class TempPath {
 public:
  explicit TempPath(bool usable = true)
      : old_(qgetenv("TMPDIR")), path_(usable ? own_.path() : own_.filePath(QStringLiteral("missing"))) {
    qputenv("TMPDIR", path_.toLocal8Bit());
  }
  ~TempPath() {
    if (old_.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", old_);
  }
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;

  const QString& Path() const { return path_; }
  // What the folder holds, hidden entries too.
  QStringList Entries() const { return QDir(path_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

 private:
  QTemporaryDir own_;
  QByteArray old_;
  QString path_;
};

}  // namespace testsupport
