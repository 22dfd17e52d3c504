// The module's one exported entry point: the program loads the module with
// QLibrary and resolves this function by name (wordauto::kNewApplicationSymbol).
// Everything else of the engine is compiled with hidden visibility; this
// function alone is given default visibility, and C linkage so that its
// symbol is its plain name.

#include "wordauto/WordServer.h"
#include "wordauto/libreoffice/Application.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) wordauto::Application* scrivona_new_word_application() {
  return lo::NewApplication(lo::Bounds{}).release();
}

static_assert(std::is_same_v<decltype(&scrivona_new_word_application), wordauto::NewApplicationFunction>);
