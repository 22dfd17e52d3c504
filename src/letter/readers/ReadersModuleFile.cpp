#include "letter/readers/ReadersModule.h"

#include "wordauto/WordServer.h"

#include <QLibrary>

namespace letter {

const char* const kReadersModuleFile = SCRIVONA_READERS_MODULE_FILE;

QFunctionPointer ReadersModuleFunction(const char* symbol) {
  // Never unloaded: loading it again would only count up the loader's
  // reference.
  static QLibrary* const library = new QLibrary(wordauto::InstalledModulePath(QString::fromLatin1(kReadersModuleFile)));
  return library->resolve(symbol);
}

}  // namespace letter
