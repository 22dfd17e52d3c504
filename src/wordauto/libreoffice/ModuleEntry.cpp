// The module's one exported entry point: the program loads the module with
// QLibrary and resolves this function by name (wordauto::kNewApplicationSymbol).
// Everything else of the engine is compiled with hidden visibility; this
// function alone is given default visibility, and C linkage so that its
// symbol is its plain name.

#include "wordauto/WordServer.h"
#include "wordauto/libreoffice/Application.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <functional>
#include <type_traits>
#include <utility>

extern "C" __attribute__((visibility("default"))) wordauto::Application* scrivona_new_word_application(
    const wordauto::LaunchNotice* notice) {
  std::function<void()> launched;
  if (notice && notice->launched) launched = [notice = *notice] { notice.launched(notice.context); };
  return lo::NewApplication(lo::Bounds{}, std::move(launched)).release();
}

static_assert(std::is_same_v<decltype(&scrivona_new_word_application), wordauto::NewApplicationFunction>);
