#include "Processes.h"

// The tests' looks at processes, which this file puts as the benchmark has
// them.
#include "support/Processes.h"

#include <unistd.h>

namespace bench {

Memory ReadMemory(pid_t pid) { return {testsupport::StatusKb(pid, "VmHWM"), testsupport::StatusKb(pid, "VmRSS")}; }

double CpuSeconds(pid_t pid) {
  const long used = testsupport::CpuTicks(pid);
  if (used < 0) return -1;
  static const long ticks = sysconf(_SC_CLK_TCK);
  return static_cast<double>(used) / ticks;
}

std::vector<pid_t> EnginesBelow(pid_t root, const std::set<pid_t>& except) {
  std::vector<pid_t> found;
  for (const pid_t pid : testsupport::Descendants(root)) {
    if (!except.count(pid) && testsupport::CommandName(pid) == "soffice.bin") found.push_back(pid);
  }
  return found;
}

}  // namespace bench
