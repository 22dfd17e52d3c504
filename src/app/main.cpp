#include "app/Application.h"
#include "app/CommandLine.h"
#include "wordauto/StartAhead.h"

#include <utility>

int main(int argc, char** argv) {
  app::AnswerHelpOrVersion(argc, argv);
  // The word processor is launched first of all: the application and its
  // window are made while the engine starts, and the Word start-up takes
  // the instance when the window is ready for it.
  // A signal to end comes while the engine starts: it ends the program as
  // when its window is closed, the engine and its files included.
  app::CatchEndSignals();
  wordauto::ServerFactory server = wordauto::StartAhead(wordauto::InstalledServer());
  app::Application application(argc, argv);
  return app::Run(application, std::move(server));
}
