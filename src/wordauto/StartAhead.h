#pragma once
// An instance started ahead of its need: the program launches the word
// processor first thing and builds its window while the engine starts, and
// the Word start-up takes the instance where it needs it.

#include "wordauto/WordServer.h"

namespace wordauto {

// Begins `server()` at once, on a thread of its own, and returns a factory
// whose first call hands over that instance, once its start is over, or
// throws what the start threw. While the application's own thread waits for
// it, the application's events are handled, all but the user's input. Every
// later call makes a new instance, as `server` does. An instance that nobody
// takes is released, and so ended, with the last copy of the factory.
ServerFactory StartAhead(ServerFactory server);

}  // namespace wordauto
