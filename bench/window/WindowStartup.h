#pragma once
// Launch to the first window on screen, of the program and of a bare Qt
// window, each a new process with the first-show probe preloaded.

#include <QString>

namespace bench {

// Starts the program (or, with `bare`, the bare window) from beside the
// benchmark's binary, waits for it to show its window and end, and returns
// the seconds from the launch to the window shown. Throws std::runtime_error
// when it shows none.
double WindowOnScreen(bool bare);

}  // namespace bench
