#pragma once
// What the tests and the benchmark may ask of the engine besides Word's
// object model: instances made with bounds of their own, which process,
// profile and pipe an instance runs on, and a document's paragraphs as the
// engine holds them. The library scrivona_engine_testing: the program and its
// module never link it.

#include "wordauto/WordServer.h"
#include "wordauto/libreoffice/Bounds.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace lo {

// Makes instances of this engine as the module's entry point does, with
// these bounds.
wordauto::ServerFactory EngineServer(const Bounds& bounds = {});

struct EngineInfo {
  pid_t pid = 0;        // the process that really runs the engine
  QString profileRoot;  // the private folder: lock and user profile
  QString pipeName;
};

// Of an instance that EngineServer made; throws std::invalid_argument for
// any other.
EngineInfo InfoOf(wordauto::Application& application);

// One paragraph of a document, as the engine holds it.
struct HeldParagraph {
  QString text;
  int alignment = -1;        // Word's numbering: 0 left, 1 center, 2 right, 3 justify
  float lineSpacing = 0;     // points on the 12-point rule
  QStringList fontNames;     // of each text portion; of the paragraph itself when empty
  std::vector<float> sizes;  // likewise
};

// Of a document of an instance that EngineServer made; throws WordError when
// the engine can't be asked, std::invalid_argument for any other document.
std::vector<HeldParagraph> Paragraphs(wordauto::Document& document);

}  // namespace lo
