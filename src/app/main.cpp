#include "app/Application.h"
#include "app/CommandLine.h"
#include "wordauto/StartAhead.h"

#include <QThread>

#include <utility>

int main(int argc, char** argv) {
  app::AnswerHelpOrVersion(argc, argv);
  // A signal to end that comes while the engine starts ends the program as
  // closing its window would, the engine and its files included.
  app::CatchEndSignals();
  // Qt takes the first thread that asks it for its thread data for its main
  // one: this one asks before the engine's start, whose thread makes Qt
  // objects of its own (the module's QLibrary), may.
  QThread::currentThread();
  // The word processor is launched first of all: the application and its
  // window are made while the engine starts, and the Word start-up takes
  // the instance when the window is ready for it.
  wordauto::ServerFactory server = wordauto::StartAhead(wordauto::InstalledServer());
  app::Application application(argc, argv);
  return app::Run(application, std::move(server));
}
