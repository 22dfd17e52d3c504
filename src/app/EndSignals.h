#pragma once
// The signals that end the program as closing its window does: SIGTERM (the
// session ends), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal it was
// started from is closed). They are caught from the program's first moment,
// before there is a window or a message loop (the word processor starts
// first): the handler only writes a byte into a pipe, which the message loop
// reads once it runs (app/Application.h, EndOnSignals). Started with SIGHUP
// ignored (nohup), the program keeps it so and outlives its terminal.
//
// No Qt here: this part of start-up runs before the window's libraries are
// loaded.

namespace app {

// Catches the three signals from now on; returns the pipe's end to read
// them from, the same at every call, or -1 when no pipe could be made (the
// signals then keep their default effect).
int CatchEndSignals();

// Gives each of the three that is not ignored its default effect again: a
// second signal, once the first is being handled, ends an end that hangs.
void DefaultEndSignals();

}  // namespace app
