// The recording stand-in keeps to Word's range semantics as the real engine
// shows them (tests/wordauto runs the same cases against it).

#include "RangeSemantics.h"
#include "RecordingWord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RecordingWord, RangesBehaveAsInTheEngine) {
  auto record = std::make_shared<testsupport::WordRecord>();
  auto application = testsupport::NewRecordingApplication(record);
  for (const testsupport::RangeCase& c : testsupport::RangeCases()) {
    SCOPED_TRACE(c.name);
    auto document = application->Documents()->Add();
    testsupport::ExpectRangeCase(*document, c);
    document->Close(wordauto::wdDoNotSaveChanges);
  }
}

}  // namespace
