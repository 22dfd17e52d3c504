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
//     many passes.
//
// The options (Options.h) pick what runs, the scenarios (Scenarios.h)
// measure, the report (Report.h) prints the table and writes the JSON; the
// start-up study (StartupStudy.h) runs instead when it is asked for.

#include "DirectEngine.h"
#include "Options.h"
#include "Profiles.h"
#include "Report.h"
#include "Scenarios.h"
#include "StartupStudy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <exception>

namespace bench {

// The build id the engine stamps on a profile's extension folder; a profile
// without it is taken for one of another build, which the engine answers by
// rebuilding its extension cache and restarting itself (exit code 81).
QByteArray EngineBuildId() {
  QFile f(QDir(bench::ProgramDir()).filePath("versionrc"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("buildid=")) return line.mid(8).trimmed();
  return {};
}

// The engine's product version, major.minor, as its installed configuration
// gives it ("7.4").
QByteArray EngineProductVersion() {
  QFile f(QDir(bench::ProgramDir()).filePath("../share/registry/main.xcd"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression re(
      QStringLiteral("<prop oor:name=\"ooSetupVersion\">\\s*<value>([0-9.]+)</value>"));
  const QRegularExpressionMatch m = re.match(QString::fromUtf8(f.readAll()));
  return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// A profile's configuration that records this version as the last one run:
// the engine then takes itself for no upgrade and skips the graphics
// self-tests it otherwise runs at every start.
QByteArray LastVersionXcu(const QByteArray& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
         "oor:op=\"fuse\"><value>" +
         version + "</value></prop></item>\n</oor:items>\n";
}

// A new profile prepared so that the engine spares the work a hidden
// engine never needs: the rebuild of the extension cache with its restart,
// and the graphics self-tests.
bench::EngineOptions PreparedProfile() {
  bench::EngineOptions options;
  options.profileFiles = {{QStringLiteral("user/extensions/buildid"), EngineBuildId()},
                          {QStringLiteral("user/registrymodifications.xcu"),
                           LastVersionXcu(EngineProductVersion())}};
  return options;
}

// The value of one of the engine's command-line options.
QString EngineOption(pid_t engine, const QByteArray& option) {
  QFile f(QStringLiteral("/proc/%1/cmdline").arg(engine));
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& arg : f.readAll().split('\0'))
    if (arg.startsWith(option)) return QString::fromLocal8Bit(arg.mid(option.size()));
  return {};
}

// The pipe the engine accepts UNO connections on.
QString EnginePipe(pid_t engine) {
  const QString accept = EngineOption(engine, "--accept=pipe,name=");
  return accept.left(accept.indexOf(u';'));
}

// Whether the program's module prepared its engine's profile that way: the
// engine itself never records the last version when it runs hidden.
bool ProfileLooksPrepared(pid_t engine) {
  QFile f(QStringLiteral("/proc/%1/cmdline").arg(engine));
  if (!f.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& arg : f.readAll().split('\0')) {
    static const QByteArray option = "-env:UserInstallation=";
    if (!arg.startsWith(option)) continue;
    const QString profile = QUrl(QString::fromLocal8Bit(arg.mid(option.size()))).toLocalFile();
    QFile xcu(QDir(profile).filePath(QStringLiteral("user/registrymodifications.xcu")));
    return xcu.open(QIODevice::ReadOnly) && xcu.readAll().contains("ooSetupLastVersion");
  }
  return false;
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
  QCoreApplication application(argc, argv);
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
