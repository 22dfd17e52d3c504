#pragma once
// The window as a module of the program's own (libscrivona-window.so, beside
// the engine's module): the program's binary links only Qt's core library,
// launches the word processor first, and only then loads the window, whose
// libraries (Qt's widgets and graphics, fonts, the display's) take tens of
// milliseconds to load and would otherwise delay the launch by as much.

#include "wordauto/WordServer.h"

namespace app {

// What the window's start-up gets from the program's binary.
struct WindowStart {
  // The command line, for the application object, which keeps the count by
  // reference: it lives as long as main does.
  int* argc;
  char** argv;
  wordauto::ServerFactory server;
  // The end signals' pipe (app/EndSignals.h), or -1.
  int endSignals;
};

// The module's one entry point, with C linkage: the whole window's life from
// the application object on; returns the program's exit code.
using RunWindowFunction = int (*)(WindowStart& start);
inline constexpr const char* kRunWindowSymbol = "scrivona_run_window";

// Loads the window's module from beside the binary or the installed module
// folder and runs it. When it can't be loaded, says so on standard error,
// ends the instance started ahead, and returns 1.
int RunWindowModule(WindowStart start);

}  // namespace app
