#pragma once
// The profiles of the benchmark's own engines, and what it reads of an
// engine's command line. Defined in main.cpp.

#include "DirectEngine.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace bench {

// A new profile prepared as the program's module prepares its own.
EngineOptions PreparedProfile();

// The pipe the engine accepts UNO connections on.
QString EnginePipe(pid_t engine);
// Whether the program's module prepared its engine's profile.
bool ProfileLooksPrepared(pid_t engine);

}  // namespace bench
