#include "wordauto/WordServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <scrivona/BuildConfig.h>

namespace wordauto {

namespace {

NewApplicationFunction Resolve(const QString& modulePath) {
  // Never unloaded: the instances it made live on in the program until they
  // are released. Loading it again only counts up the loader's reference.
  auto* library = new QLibrary(modulePath);
  library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  auto function = reinterpret_cast<NewApplicationFunction>(library->resolve(kNewApplicationSymbol));
  if (!function) {
    const QString error = library->errorString();
    delete library;
    throw WordError(QStringLiteral("The word processor can't be loaded: %1").arg(error));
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
