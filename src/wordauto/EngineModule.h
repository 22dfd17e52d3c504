#pragma once
// What the loader (WordServer.cpp) knows of the engine behind Word's object
// model: the module's file and the libraries to load before it. The engine's
// folder defines it (libreoffice/ModuleFiles.cpp), and its CMake compiles
// that file into this library, which links nothing of the engine.

#include <vector>

namespace wordauto {

struct EngineModule {
  // The module's file name, beside the program or in the installed module
  // folder.
  const char* fileName;
  // Libraries loaded by their paths, in this order, before the module.
  std::vector<const char*> preload;
};

const EngineModule& TheEngineModule();

}  // namespace wordauto
