// scrivona-bench: how fast a letter is made.
//
// Every figure is measured next to a reference in the same run, so that the
// ratios hold on a busy machine even when the times don't:
//   - the letter pass against the least work the engine itself needs for the
//     same letter (a direct UNO client), passes of both taken in turn;
//   - the letter pass against the engine's own command-line conversion;
//   - the word-processor start-up against a bare engine started by hand;
//   - pass time against the size of the letter body;
//   - resident memory of this process and of its engine after 1 and after
//     many passes;
//   - spelling in the editor (a letter marked cold, a paragraph re-marked
//     warm) against direct calls of the engine's spell checker.
//
// The options (Options.h) pick what runs, the scenarios (Scenarios.h)
// measure, the report (Report.h) prints the table and writes the JSON; the
// start-up study (StartupStudy.h) runs instead when it is asked for.

#include "DirectEngine.h"
#include "Options.h"
#include "Profiles.h"
#include "Report.h"
#include "Scenarios.h"
#include "SpellingScenario.h"
#include "StartupStudy.h"
#include "support/Processes.h"
#include "wordauto/libreoffice/ProfileSeed.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <exception>
#include <optional>

namespace bench {

// A new profile prepared as the program's module prepares its own, so that
// the engine spares the work a hidden engine never needs: the rebuild of the
// extension cache with its restart, and the graphics self-tests.
bench::EngineOptions PreparedProfile() {
  bench::EngineOptions options;
  options.profileFiles = lo::SeedFiles();
  return options;
}

// Whether the program's module prepared its engine's profile that way: the
// engine itself never records the last version when it runs hidden.
bool ProfileLooksPrepared(pid_t engine) {
  const std::optional<QByteArray> url = testsupport::OptionValue(engine, "-env:UserInstallation=");
  if (!url) return false;
  const QString profile = QUrl(QString::fromLocal8Bit(*url)).toLocalFile();
  QFile xcu(QDir(profile).filePath(QStringLiteral("user/registrymodifications.xcu")));
  return xcu.open(QIODevice::ReadOnly) && xcu.readAll().contains("ooSetupLastVersion");
}

}  // namespace bench

namespace {

// The scenarios in their order, each engine started as late and ended as
// early as its scenarios allow.
bench::Results RunScenarios(const bench::Options& o) {
  bench::Results r;
  bench::DirectProfile profile(o.directProfile);
  r.startup = bench::MeasureStartup(o, profile);

  bench::Session session;
  bench::StartSession(session, profile);
  bench::MeasurePasses(session, o.passes, r.passes);
  r.breakdown = bench::PerOperation(r.passes, o.passes);
  r.memory = bench::MeasureMemory(session, o.memoryPasses);
  r.growth = bench::MeasureGrowth(session, o);
  if (o.spellingReps > 0) r.spelling = bench::MeasureSpelling(session, profile, o.spellingReps);
  bench::EndSession(session);

  // The peer, last: it is slow.
  bench::MeasurePeer(session, o.peers, r.passes);

  r.preparedProfile = profile.Prepared();
  r.memoChars = session.memo.size();
  r.memoWords = session.memo.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size();
  r.paragraphs = session.letter.paragraphs;
  r.blocks = static_cast<int>(session.letter.blocks.size());
  return r;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The spelling figures time the window's editor, which needs a screen:
  // an offscreen one unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("scrivona-bench"));

  bench::Options options;
  try {
    options = bench::ParseOptions(application);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivona-bench: %s\n", e.what());
    return 2;
  }
  if (options.startupStudy) return bench::RunStartupStudy(options);

  bench::Results results;
  try {
    results = RunScenarios(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivona-bench: %s\n", e.what());
    return 1;
  }
  return bench::Publish(results, options.output);
}
