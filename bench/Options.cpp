#include "Options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace bench {

namespace {

// A count with an optional K or M suffix, in multiples of `unit` (1024 for
// bytes, 1000 for lines).
int ParseSize(const QString& text, int unit) {
  QString t = text.trimmed().toUpper();
  int factor = 1;
  if (t.endsWith(u'K')) {
    factor = unit;
    t.chop(1);
  } else if (t.endsWith(u'M')) {
    factor = unit * unit;
    t.chop(1);
  }
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok || n <= 0) throw std::runtime_error("not a size: " + text.toStdString());
  return n * factor;
}

}  // namespace

Options ParseOptions(const QCoreApplication& application) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Times the letter pass, the word-processor start-up, growth with the letter's size and "
                     "memory, each against a reference measured in the same run."));
  parser.addHelpOption();
  QCommandLineOption passesOpt("passes", "Timed letter passes (and direct letters), default 30.", "n");
  QCommandLineOption memoryOpt("memory-passes", "Passes before the second memory reading, default 200.", "n");
  QCommandLineOption startupsOpt("startups", "Start-ups of each kind, default 7.", "n");
  QCommandLineOption peersOpt("peers", "Command-line conversions, default 3.", "n");
  QCommandLineOption growthOpt("growth-reps", "Passes per growth size, default 3.", "n");
  QCommandLineOption spellingOpt("spelling-reps", "Rounds of the spelling figures, default 30 (0: none).", "n");
  QCommandLineOption sizesOpt("sizes", "Body sizes, default 1K,100K,1M.", "list");
  QCommandLineOption linesOpt("lines", "Line counts, default 10,1000,10000.", "list");
  QCommandLineOption quickOpt("quick",
                              "A short run: 5 passes, 20 memory passes, 5 spelling rounds, 1 of "
                              "everything else, sizes 1K,100K, lines 10,1000.");
  QCommandLineOption outOpt("output", "JSON file, default bench-results.json in the build folder.", "path");
  QCommandLineOption holdOpt("hold",
                             "Before the growth cases, print the engine's pid and wait this many "
                             "seconds (to attach a profiler).",
                             "s");
  QCommandLineOption directProfileOpt(
      "direct-profile",
      "Profile of the benchmark's own engines (bare start, direct letter): empty, prepared, or auto "
      "(the default: as the program's module prepares its own).",
      "kind");
  QCommandLineOption studyOpt("startup-study", "Compare start options of a bare engine instead.");
  QCommandLineOption studyRepsOpt("study-reps", "Starts per start-up variant, default 3.", "n");
  parser.addOptions({passesOpt, memoryOpt, startupsOpt, peersOpt, growthOpt, spellingOpt, sizesOpt, linesOpt, quickOpt,
                     outOpt, studyOpt, studyRepsOpt, holdOpt, directProfileOpt});
  parser.process(application);

  Options o;
  if (parser.isSet(quickOpt)) {
    o.passes = 5, o.memoryPasses = 20, o.startups = 1, o.peers = 1, o.growthReps = 1, o.spellingReps = 5;
    o.sizes = {1024, 100 * 1024};
    o.lines = {10, 1000};
  }
  auto number = [&](const QCommandLineOption& opt, int& into, int least) {
    if (!parser.isSet(opt)) return;
    bool ok = false;
    const int n = parser.value(opt).toInt(&ok);
    if (!ok || n < least) throw std::runtime_error("bad value for --" + opt.names().front().toStdString());
    into = n;
  };
  number(passesOpt, o.passes, 1);
  number(memoryOpt, o.memoryPasses, 1);
  number(startupsOpt, o.startups, 0);
  number(peersOpt, o.peers, 0);
  number(growthOpt, o.growthReps, 0);
  number(spellingOpt, o.spellingReps, 0);
  number(studyRepsOpt, o.studyReps, 1);
  number(holdOpt, o.holdSeconds, 0);
  // Both lists take K and M suffixes: "1K,100K,1M" bytes, "10,1K,10K" lines.
  auto list = [&](const QCommandLineOption& opt, std::vector<int>& into, int unit) {
    if (!parser.isSet(opt)) return;
    into.clear();
    for (const QString& part : parser.value(opt).split(u',', Qt::SkipEmptyParts)) into.push_back(ParseSize(part, unit));
  };
  list(sizesOpt, o.sizes, 1024);
  list(linesOpt, o.lines, 1000);
  o.output = parser.isSet(outOpt)
                 ? parser.value(outOpt)
                 : QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath("bench-results.json");
  o.startupStudy = parser.isSet(studyOpt);
  if (parser.isSet(directProfileOpt)) {
    o.directProfile = parser.value(directProfileOpt);
    if (o.directProfile != "auto" && o.directProfile != "empty" && o.directProfile != "prepared")
      throw std::runtime_error("--direct-profile takes auto, empty or prepared");
  }
  return o;
}

}  // namespace bench
