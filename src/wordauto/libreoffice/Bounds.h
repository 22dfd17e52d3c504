#pragma once
// How long an engine may take, in milliseconds. Each instance is given its
// own when it is made; the program's are the defaults.

namespace lo {

struct Bounds {
  int startMs = 60000;  // launch until the engine answers over UNO (0: unbounded)
  int callMs = 15000;   // one call into the engine (0: unbounded)
  int quitMs = 10000;   // the engine's own exit after it was told to end
  // Before a letter, the engine's answer to a call that costs it nothing: one
  // that stopped or hangs since the last letter is given up at once, and a
  // new one makes the letter (0: unbounded).
  int answerMs = 2000;
  // One spelling check: the editor waits for its answer as the user types,
  // so an engine that takes longer is taken to hang (0: unbounded).
  int spellingMs = 2000;
  // The suggestions for one word, which the user asked for (0: unbounded).
  int suggestionsMs = 5000;
};

}  // namespace lo
