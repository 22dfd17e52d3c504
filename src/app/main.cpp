#include "app/CommandLine.h"
#include "app/EndSignals.h"
#include "app/WindowModule.h"
#include "wordauto/StartAhead.h"

#include <QThread>

#include <memory>
#include <utility>

int main(int argc, char** argv) {
  app::AnswerHelpOrVersion(argc, argv);
  // A signal to end that comes while the engine starts ends the program as
  // closing its window would, the engine and its files included.
  const int endSignals = app::CatchEndSignals();
  // Qt takes the first thread that asks it for its thread data for its main
  // one: this one asks before the engine's start, whose thread makes Qt
  // objects of its own, may.
  QThread::currentThread();
  // The word processor is launched first of all: its module is loaded here,
  // and the window's only once the engine's process runs, since loading a
  // library holds up the other threads' start (the dynamic loader's lock).
  // The window is then loaded and made while the engine starts, and the Word
  // start-up takes the instance when the window is ready for it.
  const auto launched = std::make_shared<wordauto::LaunchLatch>();
  wordauto::ServerFactory server = wordauto::StartAhead(wordauto::LoadedInstalledServer(launched));
  launched->Wait();
  return app::RunWindowModule({&argc, argv, std::move(server), endSignals});
}
