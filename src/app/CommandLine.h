#pragma once
// The program's command line: it answers --help and --version, as a
// command-line program does, before anything else of start-up, so that they
// need no display. Nothing else on the command line is the program's: Qt's
// own options stay Qt's, and the rest is not read.

namespace app {

// With -h or --help prints the help, with -v or --version the version, and
// ends the process with exit code 0; otherwise returns, having changed
// nothing.
void AnswerHelpOrVersion(int argc, char** argv);

}  // namespace app
