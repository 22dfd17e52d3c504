#pragma once
// The start-up study: start options of a bare engine compared (a new, a
// prepared or a reused profile), instead of the benchmark's figures.

#include "Options.h"

namespace bench {

// Prints its table and writes bench-startup-study.json beside the run's
// JSON file; returns the exit code.
int RunStartupStudy(const Options& options);

}  // namespace bench
