#include "app/WindowModule.h"

#include <QLibrary>

#include <cstdio>

namespace app {

int RunWindowModule(WindowStart start) {
  // Never unloaded: the process ends with the window.
  auto* library = new QLibrary(wordauto::InstalledModulePath(QStringLiteral(SCRIVONA_WINDOW_MODULE_FILE)));
  const auto run = reinterpret_cast<RunWindowFunction>(library->resolve(kRunWindowSymbol));
  if (!run) {
    std::fprintf(stderr, "scrivona: the window can't be loaded: %s\n", qPrintable(library->errorString()));
    // The engine was launched ahead: taken and let go, it ends with its
    // profile, as at any end.
    try {
      start.server();
    } catch (...) {
    }
    return 1;
  }
  return run(start);
}

}  // namespace app
