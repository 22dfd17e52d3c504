// A program that starts an engine and then only waits: the lifecycle tests
// kill it with SIGKILL and look at what is left. It prints the engine's
// process id and private folder, one per line, once the engine answers.

#include "EngineHelpers.h"

#include <unistd.h>
#include <cstdio>

int main() {
  try {
    auto application = lo::EngineServer()();
    const lo::EngineInfo info = lo::InfoOf(*application);
    std::printf("%d\n%s\n", static_cast<int>(info.pid), info.profileRoot.toLocal8Bit().constData());
    std::fflush(stdout);
    char c;
    while (read(0, &c, 1) > 0) {
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
