// The window's module's one exported entry point (app/WindowModule.h);
// everything else of the module is hidden.

#include "app/Application.h"
#include "app/WindowModule.h"

#include <type_traits>
#include <utility>

extern "C" __attribute__((visibility("default"))) int scrivona_run_window(app::WindowStart& start) {
  app::Application application(*start.argc, start.argv);
  return app::Run(application, std::move(start.server), start.endSignals);
}

static_assert(std::is_same_v<decltype(&scrivona_run_window), app::RunWindowFunction>);
