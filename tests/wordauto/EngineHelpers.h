#pragma once
// What the engine tests share: the module beside the test binaries, its
// probe functions, and the private folders of one run. (tests/support has
// the looks at processes.)

#include "EngineProbe.h"
#include "WordServer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace enginetest {

inline QString ModulePath() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + u'/' +
         QLatin1String(wordauto::kModuleFileName);
}

template <typename F>
F Probe(const char* name) {
  static QLibrary* module = [] {
    auto* library = new QLibrary(ModulePath());
    if (!library->load()) throw std::runtime_error(library->errorString().toStdString());
    return library;
  }();
  auto f = reinterpret_cast<F>(module->resolve(name));
  if (!f) throw std::runtime_error(std::string("the module has no ") + name);
  return f;
}

inline lo::EngineInfo Info(wordauto::Application& application) {
  lo::EngineInfo info;
  if (!Probe<ScrivonaLoEngineInfo>(kScrivonaLoEngineInfo)(&application, &info))
    throw std::runtime_error("not an instance of the LibreOffice module");
  return info;
}

inline lo::Bounds Bounds() {
  lo::Bounds b{};
  Probe<ScrivonaLoGetBounds>(kScrivonaLoGetBounds)(&b);
  return b;
}

inline void SetBounds(const lo::Bounds& b) { Probe<ScrivonaLoSetBounds>(kScrivonaLoSetBounds)(&b); }

// Bounds set for one scope, restored after it.
class ScopedBounds {
 public:
  explicit ScopedBounds(const lo::Bounds& b) : saved_(Bounds()) { SetBounds(b); }
  ~ScopedBounds() { SetBounds(saved_); }

 private:
  lo::Bounds saved_;
};

// The private folders of instances in a temporary folder.
inline QStringList ProfileFolders(const QString& temp) {
  return QDir(temp).entryList({QLatin1String(lo::kProfilePrefix) + u'*'}, QDir::Dirs | QDir::Hidden);
}

}  // namespace enginetest
