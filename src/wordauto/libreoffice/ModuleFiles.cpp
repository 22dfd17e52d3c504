// What the program's loader knows of this engine (wordauto/EngineModule.h).
// Compiled into the loader, not into the engine: it links nothing of the
// office. Both values come from this folder's CMake.

#include "wordauto/EngineModule.h"

namespace wordauto {

const EngineModule& TheEngineModule() {
  // The office's UNO libraries that the module links, loaded from the
  // office's program folder before the module: each finds the office's
  // private libraries it needs beside itself ($ORIGIN). Debian also links
  // them into the multiarch library folder, but loaded from there they look
  // for those beside the link, and fail. The installed module has no run
  // path, and its needs are met by the libraries already loaded, which the
  // loader knows by their names.
  static const EngineModule module{SCRIVONA_ENGINE_MODULE_FILE, {SCRIVONA_ENGINE_PRELOAD}};
  return module;
}

}  // namespace wordauto
