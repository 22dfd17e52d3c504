#include "wordauto/WordServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <scrivona/BuildConfig.h>

namespace wordauto {

namespace {

[[noreturn]] void FailedToLoad(const QString& error) {
  throw WordError(QStringLiteral("The word processor can't be loaded: %1").arg(error));
}

// The office's UNO libraries that the module links, loaded from the office's
// program folder before the module: each finds the office's private libraries
// it needs beside itself ($ORIGIN). Debian also links them into the multiarch
// library folder, but loaded from there they look for those beside the link,
// and fail. The installed module has no run path, and its needs are met by
// the libraries already loaded, which the loader knows by their names.
void LoadOfficeLibraries() {
  for (const char* file : {SCRIVONA_LO_RUNTIME_LIBRARIES}) {
    QLibrary library(QString::fromLocal8Bit(file));
    if (!library.load()) FailedToLoad(library.errorString());
  }
}

NewApplicationFunction Resolve(const QString& modulePath) {
  LoadOfficeLibraries();
  // Never unloaded: the instances it made live on in the program until they
  // are released. Loading it again only counts up the loader's reference.
  auto* library = new QLibrary(modulePath);
  library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  auto function = reinterpret_cast<NewApplicationFunction>(library->resolve(kNewApplicationSymbol));
  if (!function) {
    const QString error = library->errorString();
    delete library;
    FailedToLoad(error);
  }
  return function;
}

QString InstalledModulePath() {
  const QString binaryDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  const QStringList candidates{
      QDir(binaryDir).filePath(QLatin1String(kModuleFileName)),
      QDir(binaryDir).filePath(QStringLiteral(SCRIVONA_MODULE_RELATIVE_DIR "/") +
                               QLatin1String(kModuleFileName)),
  };
  for (const QString& path : candidates) {
    if (QFileInfo::exists(path)) return QDir::cleanPath(path);
  }
  return candidates.front();  // fails to load, with the loader's own text
}

}  // namespace

ServerFactory ModuleServer(const QString& modulePath) {
  return [modulePath]() -> std::shared_ptr<Application> {
    std::shared_ptr<Application> application(Resolve(modulePath)());
    if (!application) throw WordError(QStringLiteral("The word processor made no instance"));
    return application;
  };
}

ServerFactory InstalledServer() {
  return [] { return ModuleServer(InstalledModulePath())(); };
}

}  // namespace wordauto
