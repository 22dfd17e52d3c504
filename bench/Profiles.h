#pragma once
// The profiles of the benchmark's own engines. Defined in main.cpp.

#include "DirectEngine.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace bench {

// A new profile prepared as the program's module prepares its own.
EngineOptions PreparedProfile();

// Whether the program's module prepared its engine's profile.
bool ProfileLooksPrepared(pid_t engine);

}  // namespace bench
