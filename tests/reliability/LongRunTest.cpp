// Two hundred letters in a row in one run: every one written, no document
// left open in the engine, and the memory of the engine and of the program
// flat once they are warm.

#include "Reliability.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using testsupport::Answer;

TEST(LongRun, TwoHundredLettersInARow) {
  QTemporaryDir out(QDir::tempPath() + QStringLiteral("/letters-XXXXXX"));
  rel::EngineWindow& w = rel::SharedWindow();
  w.SetChecks(true, true);
  const auto letter = [&](int i) {
    w.BackToForm();
    w.Fill({QStringLiteral("Jane Doe %1").arg(i), QStringLiteral("12 High Street"), QStringLiteral("555-0100"),
            QStringLiteral("Mr. Smith"), QStringLiteral("Acme Widgets"), QStringLiteral("1 Main Road"),
            QStringLiteral("555-0199"),
            QStringLiteral("Letter number %1.\nI would like to apply for the position.\nThank you.").arg(i)});
    w.dialog.answers = {Answer{out.filePath(QStringLiteral("letter %1.docx").arg(i))},
                        Answer{out.filePath(QStringLiteral("letter %1.pdf").arg(i))}};
    w.Create();
  };
  const pid_t engine = w.Engine().pid;
  const pid_t self = getpid();
  constexpr int kWarm = 20;
  constexpr int kLetters = 200;
  long engineWarm = 0, programWarm = 0;
  for (int i = 1; i <= kLetters; ++i) {
    letter(i);
    ASSERT_TRUE(w.messages.shown.empty()) << "letter " << i;
    ASSERT_EQ(w.Page(), 1) << "letter " << i;
    if (i == kWarm) {
      engineWarm = testsupport::ResidentKb(engine);
      programWarm = testsupport::ResidentKb(self);
    }
  }
  const long engineEnd = testsupport::ResidentKb(engine);
  const long programEnd = testsupport::ResidentKb(self);
  RecordProperty("engine_kb_after_20", static_cast<int>(engineWarm));
  RecordProperty("engine_kb_after_200", static_cast<int>(engineEnd));
  RecordProperty("program_kb_after_20", static_cast<int>(programWarm));
  RecordProperty("program_kb_after_200", static_cast<int>(programEnd));
  std::printf("resident memory after %d and %d letters: engine %ld kB, %ld kB; program %ld kB, %ld kB\n", kWarm,
              kLetters, engineWarm, engineEnd, programWarm, programEnd);

  for (int i = 1; i <= kLetters; ++i) {
    for (const char* ext : {"docx", "pdf"}) {
      const QFileInfo file(out.filePath(QStringLiteral("letter %1.%2").arg(i).arg(QLatin1String(ext))));
      EXPECT_TRUE(file.isFile() && file.size() > 1000) << file.fileName().toStdString();
    }
  }
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2 * kLetters);
  for (int i : {1, kLetters}) {
    EXPECT_TRUE(testsupport::DocxText(out.filePath(QStringLiteral("letter %1.docx").arg(i)))
                    .contains(QStringLiteral("Letter number %1.").arg(i)));
    EXPECT_TRUE(testsupport::PdfText(out.filePath(QStringLiteral("letter %1.pdf").arg(i)))
                    .contains(QStringLiteral("Letter number %1.").arg(i)));
  }
  EXPECT_EQ(rel::OpenComponents(w.Engine().pipeName), 0) << "documents were left open in the engine";
  // Flat: what 180 more letters add is small beside what a letter needs
  // warm (a leak of one document per letter would be hundreds of MB).
  EXPECT_LT(engineEnd - engineWarm, 60 * 1024) << "the engine grew";
  EXPECT_LT(programEnd - programWarm, 20 * 1024) << "the program grew";
}

}  // namespace
