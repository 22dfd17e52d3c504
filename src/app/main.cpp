#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  app::AnswerHelpOrVersion(argc, argv);
  app::Application application(argc, argv);
  return app::Run(application);
}
