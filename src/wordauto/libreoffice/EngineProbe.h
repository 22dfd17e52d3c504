#pragma once
// What the LibreOffice module offers its own tests besides the entry point:
// the bounds of its waits, which process and profile an instance runs in, and
// a read of a document's paragraphs as the engine holds them. The functions
// have C linkage and are resolved from the loaded module by name.

#include "WordObjects.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace lo {

// The private folders of instances, in the temporary folder.
inline constexpr const char* kProfilePrefix = "scrivona-lo-";

struct Bounds {
  int startMs;  // launch until the engine answers over UNO
  int callMs;   // one call into the engine (0: unbounded)
  int quitMs;   // the engine's own exit after it was told to end
};

struct EngineInfo {
  pid_t pid = 0;        // the process that really runs the engine
  QString profileRoot;  // the private folder: lock and user profile
  QString pipeName;
};

// One paragraph of a document, as the engine holds it.
struct ParagraphProbe {
  QString text;
  int alignment = -1;        // Word's numbering: 0 left, 1 center, 2 right, 3 justify
  float lineSpacing = 0;     // points on the 12-point rule
  QStringList fontNames;     // of each text portion; of the paragraph itself when empty
  std::vector<float> sizes;  // likewise
};

}  // namespace lo

extern "C" {
using ScrivonaLoSetBounds = void (*)(const lo::Bounds*);
using ScrivonaLoGetBounds = void (*)(lo::Bounds*);
using ScrivonaLoEngineInfo = bool (*)(wordauto::Application*, lo::EngineInfo*);
using ScrivonaLoParagraphs = bool (*)(wordauto::Document*, std::vector<lo::ParagraphProbe>*,
                                      QString* error);
}

inline constexpr const char* kScrivonaLoSetBounds = "scrivona_lo_set_bounds";
inline constexpr const char* kScrivonaLoGetBounds = "scrivona_lo_get_bounds";
inline constexpr const char* kScrivonaLoEngineInfo = "scrivona_lo_engine_info";
inline constexpr const char* kScrivonaLoParagraphs = "scrivona_lo_paragraphs";
