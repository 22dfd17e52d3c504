#pragma once
// What the benchmark reads about processes from /proc: resident memory, CPU
// time, and which word-processor engines run below it. Read by the tests'
// looks at processes (tests/support/Processes.h).

#include <QString>

#include <sys/types.h>
#include <set>
#include <vector>

namespace bench {

struct Memory {
  long peakKiB = -1;      // VmHWM: the most the process has held resident
  long residentKiB = -1;  // VmRSS: what it holds now
};

Memory ReadMemory(pid_t pid);

// CPU seconds (user and system) the process has used so far.
double CpuSeconds(pid_t pid);

// The living soffice.bin processes in the tree below `root`, except those
// listed, in the order of their ids.
std::vector<pid_t> EnginesBelow(pid_t root, const std::set<pid_t>& except = {});

}  // namespace bench
