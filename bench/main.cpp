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

#include "CoverLetter.h"
#include "DirectEngine.h"
#include "EngineLaunch.h"
#include "Installation.h"
#include "Processes.h"
#include "TimedWord.h"
#include "WordWrappers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::DirectEngine;
using bench::LetterContent;

// ---------------------------------------------------------------------------
// Figures

struct Stats {
  double median = 0, min = 0, max = 0;
  int n = 0;
};

Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.n = static_cast<int>(v.size());
  s.min = v.front();
  s.max = v.back();
  s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  return s;
}

struct Figure {
  QString key;
  QString label;
  std::vector<double> seconds;
};

QJsonObject ToJson(const Figure& f) {
  const Stats s = Summarise(f.seconds);
  QJsonArray samples;
  for (double x : f.seconds) samples.append(x);
  return QJsonObject{{"label", f.label}, {"unit", "s"},         {"median", s.median},
                     {"min", s.min},     {"max", s.max},        {"n", s.n},
                     {"samples", samples}};
}

QString Ms(double seconds) { return QString::number(seconds * 1000, 'f', 1); }

void Say(const QString& text) {
  std::fprintf(stderr, "%s\n", qPrintable(text));
  std::fflush(stderr);
}

// ---------------------------------------------------------------------------
// The window's part of a pass, scripted

class NoMessages : public letter::MessageBox {
 public:
  void Show(const QString& text) override { shown << text; }
  QStringList shown;
};

// Confirms every dialog at once with the default name, in a folder of the
// benchmark's.
class ScriptedDialog : public letter::SaveDialog {
 public:
  explicit ScriptedDialog(QString folder) : folder_(std::move(folder)) {}
  QString DefaultExt() const override { return defaultExt_; }
  void SetDefaultExt(const QString& e) override { defaultExt_ = e; }
  QString FileName() const override { return fileName_; }
  void SetFileName(const QString& f) override { fileName_ = f; }
  QString Filter() const override { return filter_; }
  void SetFilter(const QString& f) override { filter_ = f; }
  bool Execute() override {
    fileName_ = QDir(folder_).filePath(fileName_);
    return true;
  }

 private:
  QString folder_, defaultExt_, fileName_, filter_;
};

class BenchForm : public letter::CoverLetterForm {
 public:
  BenchForm(wordauto::TWordApplication& app, bool newWord, const QString& folder)
      : app_(app), newWord_(newWord), dialog_(folder) {}

  QString Name() const override { return QStringLiteral("Alex Example"); }
  QString Address() const override { return QStringLiteral("12 Harbour Lane, Westbury WB1 2AB"); }
  QString Telephone() const override { return QStringLiteral("01234 567890"); }
  QString EmployerName() const override { return QStringLiteral("Ms Morgan Reed"); }
  QString BusinessName() const override { return QStringLiteral("Northfield Instruments Ltd"); }
  QString BusinessAddress() const override { return QStringLiteral("4 Mill Road, Eastham EH3 9XY"); }
  QString BusinessTelephone() const override { return QStringLiteral("09876 543210"); }
  QDate Date() const override { return QDate(2026, 12, 15); }
  QString MemoText() const override { return memo; }
  bool WordChecked() const override { return true; }
  bool PdfChecked() const override { return true; }
  bool NewWord() const override { return newWord_; }
  wordauto::TWordApplication& WordApplication() override { return app_; }
  bool StartNewWordInstance() override { return false; }
  letter::SaveDialog& SaveDialog() override { return dialog_; }
  letter::MessageBox& Messages() override { return messages; }
  void ShowDonePage() override { ++donePages; }

  QString memo;
  NoMessages messages;
  int donePages = 0;

 private:
  wordauto::TWordApplication& app_;
  bool newWord_;
  ScriptedDialog dialog_;
};

// ---------------------------------------------------------------------------
// Letter bodies

const char* const kWords[] = {
    "experience", "team",    "project", "delivered", "customers", "improved", "quality",
    "role",       "skills",  "design",  "testing",   "software",  "planning", "results",
    "I",          "have",    "with",    "and",       "the",       "for",      "my",
    "to",         "a",       "in",      "of",        "our",       "as",       "which"};

QString Words(int count, int seed) {
  QString s;
  for (int i = 0; i < count; ++i) {
    if (i) s += u' ';
    s += QLatin1String(kWords[(i * 7 + seed * 3) % std::size(kWords)]);
  }
  return s;
}

// An ordinary letter: four paragraphs, about 250 words in all.
QString OrdinaryMemo() {
  QStringList paragraphs;
  paragraphs << QStringLiteral("Dear Ms Reed,") << Words(70, 1) + u'.' << Words(90, 2) + u'.'
             << Words(80, 3) + u'.';
  return paragraphs.join(QStringLiteral("\r\n"));
}

// A body of about `chars` characters in paragraphs of about 600.
QString SizedMemo(int chars) {
  QStringList paragraphs;
  int total = 0;
  for (int p = 0; total < chars; ++p) {
    QString para = Words(100, p);
    para.truncate(std::min<qsizetype>(para.size(), chars - total));
    total += para.size() + 2;
    paragraphs << para;
  }
  return paragraphs.join(QStringLiteral("\r\n"));
}

// `count` short lines, each a paragraph of its own.
QString LinesMemo(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i)
    lines << QStringLiteral("Line %1: ").arg(i + 1, 5, 10, QLatin1Char('0')) + Words(5, i);
  return lines.join(QStringLiteral("\r\n"));
}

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

QString SizeName(int bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return QString::number(bytes >> 20) + "MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return QString::number(bytes >> 10) + "KB";
  return QString::number(bytes) + "B";
}

// ---------------------------------------------------------------------------
// The program's side

struct OurEngine {
  std::unique_ptr<wordauto::TWordApplication> app;
  bool newWord = false;
  pid_t pid = -1;
};

// The program's word-processor start-up: a new hidden instance and the
// version read of the version gate. Returns the seconds it took.
double StartOurs(OurEngine& ours, const std::set<pid_t>& otherEngines,
                 wordauto::ServerFactory server = wordauto::InstalledServer()) {
  QElapsedTimer clock;
  clock.start();
  ours.app = std::make_unique<wordauto::TWordApplication>(std::move(server));
  ours.app->ConnectKind = wordauto::ckNewInstance;
  ours.app->Connect();
  ours.app->SetVisible(false);
  const QString version = ours.app->Version();
  const double seconds = clock.nsecsElapsed() / 1e9;
  ours.newWord = version == QStringLiteral("16.0");
  const std::vector<pid_t> engines = bench::EnginesBelow(getpid(), otherEngines);
  ours.pid = engines.empty() ? -1 : engines.front();
  return seconds;
}

void EndOurs(OurEngine& ours) {
  if (!ours.app) return;
  try {
    ours.app->Quit(wordauto::wdDoNotSaveChanges);
  } catch (...) {
  }
  ours.app.reset();
  ours.pid = -1;
}

struct PassOutput {
  double seconds = 0;
  double benchCpu = 0;   // CPU seconds of this process during the pass
  double engineCpu = 0;  // and of the engine
  QString docx, pdf;
};

PassOutput OnePass(OurEngine& ours, const QString& memo, const QString& folder) {
  BenchForm form(*ours.app, ours.newWord, folder);
  form.memo = memo;
  const double benchCpu = bench::CpuSeconds(getpid());
  const double engineCpu = bench::CpuSeconds(ours.pid);
  QElapsedTimer clock;
  clock.start();
  letter::CreateCoverLetter(form);
  PassOutput out;
  out.seconds = clock.nsecsElapsed() / 1e9;
  out.benchCpu = bench::CpuSeconds(getpid()) - benchCpu;
  out.engineCpu = bench::CpuSeconds(ours.pid) - engineCpu;
  if (!form.messages.shown.isEmpty() || form.donePages != 1)
    throw std::runtime_error("the letter pass failed: " +
                             form.messages.shown.join(' ').toStdString());
  out.docx = QDir(folder).filePath(form.Name() + QStringLiteral(" cover letter.docx"));
  out.pdf = QDir(folder).filePath(form.Name() + QStringLiteral(" cover letter.pdf"));
  if (!QFileInfo(out.docx).size() || !QFileInfo(out.pdf).size())
    throw std::runtime_error("the letter pass wrote no files");
  return out;
}

// ---------------------------------------------------------------------------
// The peer: the engine's own command-line conversion, a cold start each time

int Run(const QStringList& args) {
  std::vector<QByteArray> storage;
  for (const QString& a : args) storage.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) dup2(null, 1), dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double PeerConversion(const LetterContent& letter, const QString& folder) {
  const QString txt = QDir(folder).filePath(QStringLiteral("letter.txt"));
  QFile f(txt);
  if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("can't write the letter file");
  f.write(QString(letter.text).replace(u'\r', u'\n').toUtf8() + '\n');
  f.close();
  QElapsedTimer clock;
  clock.start();
  for (const char* format : {"docx", "pdf"}) {
    QTemporaryDir profile(QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-peer-XXXXXX")));
    const int rc = Run({lo::Launcher(),
                        lo::UserInstallationOption(profile.path()),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                        QLatin1String(format), QStringLiteral("--outdir"), folder, txt});
    if (rc != 0) throw std::runtime_error("soffice --convert-to failed");
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  for (const char* ext : {"letter.docx", "letter.pdf"})
    if (!QFileInfo(QDir(folder).filePath(QLatin1String(ext))).size())
      throw std::runtime_error("soffice --convert-to wrote no file");
  return seconds;
}

// ---------------------------------------------------------------------------

struct Options {
  int passes = 30;
  int memoryPasses = 200;
  int startups = 3;
  int peers = 3;
  int growthReps = 3;
  std::vector<int> sizes{1024, 100 * 1024, 1024 * 1024};
  std::vector<int> lines{10, 1000, 10000};
  QString output;
  bool startupStudy = false;
  int studyReps = 3;
  int holdSeconds = 0;
  QString directProfile = QStringLiteral("auto");  // auto, empty or prepared
};

QJsonObject MemoryJson(const bench::Memory& m) {
  return QJsonObject{{"VmHWM_KiB", static_cast<double>(m.peakKiB)},
                     {"VmRSS_KiB", static_cast<double>(m.residentKiB)}};
}

QString MiB(long kib) { return QString::number(kib / 1024.0, 'f', 1); }

// Growth exponent of the part of the time above the smallest case: about 1
// when the cost grows linearly with the size, about 2 when quadratically.
double GrowthExponent(double n1, double t1, double n2, double t2, double n3, double t3) {
  if (t2 <= t1 || t3 <= t1 || n2 <= n1 || n3 <= n2) return NAN;
  return std::log((t3 - t1) / (t2 - t1)) / std::log((n3 - n1) / (n2 - n1));
}

// A new profile prepared as the program's module prepares its own, so that
// the engine spares the work a hidden engine never needs: the rebuild of the
// extension cache with its restart, and the graphics self-tests.
bench::EngineOptions PreparedProfile() {
  bench::EngineOptions options;
  options.profileFiles = lo::SeedFiles();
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

int RunStartupStudy(const Options& options);

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("scrivona-bench"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Times the letter pass, the word-processor start-up, growth with the letter's size and "
      "memory, each against a reference measured in the same run."));
  parser.addHelpOption();
  QCommandLineOption passesOpt("passes", "Timed letter passes (and direct letters), default 30.", "n");
  QCommandLineOption memoryOpt("memory-passes", "Passes before the second memory reading, default 200.", "n");
  QCommandLineOption startupsOpt("startups", "Start-ups of each kind, default 3.", "n");
  QCommandLineOption peersOpt("peers", "Command-line conversions, default 3.", "n");
  QCommandLineOption growthOpt("growth-reps", "Passes per growth size, default 3.", "n");
  QCommandLineOption sizesOpt("sizes", "Body sizes, default 1K,100K,1M.", "list");
  QCommandLineOption linesOpt("lines", "Line counts, default 10,1000,10000.", "list");
  QCommandLineOption quickOpt("quick", "A short run: 5 passes, 20 memory passes, 1 of everything else, "
                                       "sizes 1K,100K, lines 10,1000.");
  QCommandLineOption outOpt("output", "JSON file, default bench-results.json in the build folder.", "path");
  QCommandLineOption holdOpt("hold", "Before the growth cases, print the engine's pid and wait this many "
                                     "seconds (to attach a profiler).", "s");
  QCommandLineOption directProfileOpt(
      "direct-profile",
      "Profile of the benchmark's own engines (bare start, direct letter): empty, prepared, or auto "
      "(the default: as the program's module prepares its own).",
      "kind");
  QCommandLineOption studyOpt("startup-study", "Compare start options of a bare engine instead.");
  QCommandLineOption studyRepsOpt("study-reps", "Starts per start-up variant, default 3.", "n");
  parser.addOptions({passesOpt, memoryOpt, startupsOpt, peersOpt, growthOpt, sizesOpt, linesOpt,
                     quickOpt, outOpt, studyOpt, studyRepsOpt, holdOpt, directProfileOpt});
  parser.process(application);

  Options o;
  try {
    if (parser.isSet(quickOpt)) {
      o.passes = 5, o.memoryPasses = 20, o.startups = 1, o.peers = 1, o.growthReps = 1;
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
    number(studyRepsOpt, o.studyReps, 1);
    number(holdOpt, o.holdSeconds, 0);
    // Both lists take K and M suffixes: "1K,100K,1M" bytes, "10,1K,10K" lines.
    auto list = [&](const QCommandLineOption& opt, std::vector<int>& into, int unit) {
      if (!parser.isSet(opt)) return;
      into.clear();
      for (const QString& part : parser.value(opt).split(u',', Qt::SkipEmptyParts))
        into.push_back(ParseSize(part, unit));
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivona-bench: %s\n", e.what());
    return 2;
  }

  if (o.startupStudy) return RunStartupStudy(o);

  QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-out-XXXXXX")));
  const QString ourFolder = QDir(work.path()).filePath("ours");
  const QString limitFolder = QDir(work.path()).filePath("limit");
  QDir().mkpath(ourFolder);
  QDir().mkpath(limitFolder);
  const QString limitDocx = QDir(limitFolder).filePath("letter.docx");
  const QString limitPdf = QDir(limitFolder).filePath("letter.pdf");

  QJsonObject json;
  QStringList table;
  auto row = [&](const QString& label, const Stats& s, const QString& extra = {}) {
    table << QStringLiteral("%1 %2 %3 %4 %5  %6")
                 .arg(label, -34)
                 .arg(Ms(s.median), 10)
                 .arg(Ms(s.min), 10)
                 .arg(Ms(s.max), 10)
                 .arg(s.n, 4)
                 .arg(extra);
  };

  try {
    // 1. Start-up: ours and a bare engine in turn.
    Figure startup{"startup", "Word start-up (ours)", {}};
    Figure bare{"bare_start", "bare engine to first UNO answer", {}};
    int bareRestarts = 0;
    // The bare engine and the direct letter's engine start as the module
    // starts its own; "auto" looks at the module's first engine to know.
    bool prepared = o.directProfile == "prepared";
    bool decided = o.directProfile != "auto";
    const auto decide = [&](const OurEngine& ours) {
      if (decided) return;
      prepared = ProfileLooksPrepared(ours.pid);
      decided = true;
    };
    const auto directOptions = [&] { return prepared ? PreparedProfile() : bench::EngineOptions{}; };
    for (int i = 0; i < o.startups; ++i) {
      Say(QStringLiteral("start-up %1/%2").arg(i + 1).arg(o.startups));
      {
        OurEngine ours;
        startup.seconds.push_back(StartOurs(ours, {}));
        decide(ours);
        EndOurs(ours);
      }
      {
        DirectEngine engine(directOptions());
        bare.seconds.push_back(engine.Start());
        bareRestarts += engine.Restarts();
        engine.Terminate();
      }
    }

    // 2. The letter pass in a warm engine, against the direct letter in
    // another warm engine, in turn.
    Say("starting the engines for the passes");
    // The passes' instance has a stopwatch on each Word call (a few hundred
    // nanoseconds a call) to tell where a pass spends its time.
    bench::OperationTimes operations;
    OurEngine ours;
    StartOurs(ours, {}, bench::TimedServer(wordauto::InstalledServer(), operations));
    decide(ours);
    DirectEngine limitEngine(directOptions());
    limitEngine.Start();
    if (!ours.newWord) throw std::runtime_error("the engine offers no .docx and PDF");

    const QString memo = OrdinaryMemo();
    const PassOutput first = OnePass(ours, memo, ourFolder);
    int passesDone = 1;
    const bench::Memory selfAfter1 = bench::ReadMemory(getpid());
    const bench::Memory engineAfter1 = bench::ReadMemory(ours.pid);
    const LetterContent letter = limitEngine.ReadLetter(first.docx);
    limitEngine.WriteLetter(letter, limitDocx, limitPdf);  // warm-up
    const bench::Memory limitAfter1 = bench::ReadMemory(limitEngine.Pid());
    const LetterContent check = limitEngine.ReadLetter(limitDocx);
    if (check.text != letter.text || check.blocks.size() != letter.blocks.size() ||
        check.fontName != letter.fontName || check.fontSize != letter.fontSize)
      Say("warning: the direct letter does not read back as the pass's letter");
    Say(QStringLiteral("the letter: %1 paragraphs in %2 blocks, %3 %4 pt")
            .arg(letter.paragraphs)
            .arg(letter.blocks.size())
            .arg(letter.fontName)
            .arg(letter.fontSize));

    Figure pass{"pass", "letter pass (ours)", {}};
    Figure limit{"limit", "direct UNO letter (limit)", {}};
    operations.clear();
    std::map<QString, double> limitSteps;
    QStringList limitStepOrder;
    for (int i = 0; i < o.passes; ++i) {
      if (i % 10 == 0) Say(QStringLiteral("passes %1/%2").arg(i + 1).arg(o.passes));
      pass.seconds.push_back(OnePass(ours, memo, ourFolder).seconds);
      ++passesDone;
      limit.seconds.push_back(limitEngine.WriteLetter(letter, limitDocx, limitPdf));
      for (const auto& [name, seconds] : limitEngine.LastSteps()) {
        if (!limitSteps.count(name)) limitStepOrder << name;
        limitSteps[name] += seconds;
      }
    }
    const bench::OperationTimes passOperations = operations;

    // 4. Memory, after many passes.
    // The direct letters run as many times, so that what the engine keeps
    // of its own can be told from what the layer might leave behind.
    Figure morePasses{"pass_memory_run", "letter pass (memory run)", {}};
    int directDone = 1;
    while (passesDone < o.memoryPasses) {
      if (passesDone % 50 == 0) Say(QStringLiteral("memory passes %1/%2").arg(passesDone).arg(o.memoryPasses));
      morePasses.seconds.push_back(OnePass(ours, memo, ourFolder).seconds);
      ++passesDone;
    }
    directDone += o.passes;
    while (directDone < passesDone) {
      limitEngine.WriteLetter(letter, limitDocx, limitPdf);
      ++directDone;
    }
    const bench::Memory selfAfterN = bench::ReadMemory(getpid());
    const bench::Memory engineAfterN = bench::ReadMemory(ours.pid);
    const bench::Memory limitAfterN = bench::ReadMemory(limitEngine.Pid());
    const int openDocuments = bench::OpenDocuments(EnginePipe(ours.pid));

    // 3. Growth.
    struct GrowthCase {
      QString name;
      QString kind;
      int size;
      QString memo;
    };
    std::vector<GrowthCase> cases;
    for (int s : o.sizes) cases.push_back({"body " + SizeName(s), "bytes", s, SizedMemo(s)});
    for (int n : o.lines) cases.push_back({QString::number(n) + " lines", "lines", n, LinesMemo(n)});
    std::map<QString, std::vector<std::pair<double, double>>> series;  // kind -> (size, median)
    std::map<QString, std::vector<std::pair<double, double>>> limitSeries;
    QJsonArray growth;
    QStringList growthTable;
    if (o.holdSeconds > 0) {
      std::printf("engine pid %d (direct: %d); waiting %d s\n", ours.pid, limitEngine.Pid(), o.holdSeconds);
      std::fflush(stdout);
      QThread::sleep(o.holdSeconds);
    }
    if (o.growthReps > 0) {
      for (const GrowthCase& c : cases) {
        Say("growth: " + c.name);
        const PassOutput out = OnePass(ours, c.memo, ourFolder);  // also the letter to copy
        const LetterContent big = limitEngine.ReadLetter(out.docx);
        Figure p{"", c.name + " pass", {}};
        Figure l{"", c.name + " limit", {}};
        std::vector<double> benchCpu, engineCpu, limitCpu;
        for (int r = 0; r < o.growthReps; ++r) {
          const PassOutput po = r == 0 ? out : OnePass(ours, c.memo, ourFolder);
          p.seconds.push_back(po.seconds);
          benchCpu.push_back(po.benchCpu);
          engineCpu.push_back(po.engineCpu);
          const double before = bench::CpuSeconds(limitEngine.Pid());
          l.seconds.push_back(limitEngine.WriteLetter(big, limitDocx, limitPdf));
          limitCpu.push_back(bench::CpuSeconds(limitEngine.Pid()) - before);
        }
        const double limitCpuMedian = Summarise(limitCpu).median;
        const double benchCpuMedian = Summarise(benchCpu).median;
        const double engineCpuMedian = Summarise(engineCpu).median;
        QStringList steps;
        QJsonObject stepJson;
        for (const auto& [name, seconds] : limitEngine.LastSteps()) {
          steps << QStringLiteral("%1 %2").arg(name, Ms(seconds));
          stepJson[name] = seconds;
        }
        Say("  direct letter's steps (ms): " + steps.join(", "));
        const Stats ps = Summarise(p.seconds), ls = Summarise(l.seconds);
        series[c.kind].push_back({double(c.size), ps.median});
        limitSeries[c.kind].push_back({double(c.size), ls.median});
        QJsonObject g{{"case", c.name},           {"kind", c.kind},
                      {"size", c.size},           {"memo_chars", c.memo.size()},
                      {"paragraphs", big.paragraphs}, {"pass", ToJson(p)},
                      {"limit", ToJson(l)},       {"pass_over_limit", ps.median / ls.median},
                      {"limit_last_steps", stepJson},
                      {"pass_bench_cpu_s", benchCpuMedian},
                      {"pass_engine_cpu_s", engineCpuMedian},
                      {"limit_engine_cpu_s", limitCpuMedian}};
        growth.append(g);
        growthTable << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(c.name, -14)
                           .arg(Ms(ps.median), 12)
                           .arg(Ms(ls.median), 12)
                           .arg(QString::number(ps.median / ls.median, 'f', 2), 8)
                           .arg(Ms(benchCpuMedian), 12)
                           .arg(Ms(engineCpuMedian), 12)
                           .arg(Ms(limitCpuMedian), 12);
      }
    }
    QJsonObject exponents;
    QStringList exponentText;
    for (const auto& [kind, points] : series) {
      if (points.size() < 3) continue;
      const auto& lp = limitSeries[kind];
      const double e = GrowthExponent(points[0].first, points[0].second, points[1].first,
                                      points[1].second, points.back().first, points.back().second);
      const double le = GrowthExponent(lp[0].first, lp[0].second, lp[1].first, lp[1].second,
                                       lp.back().first, lp.back().second);
      exponents[kind] = QJsonObject{{"pass", e}, {"limit", le}};
      exponentText << QStringLiteral("%1: pass %2, limit %3")
                          .arg(kind)
                          .arg(e, 0, 'f', 2)
                          .arg(le, 0, 'f', 2);
    }

    EndOurs(ours);
    limitEngine.Terminate();

    // The peer, last: it is slow.
    Figure peer{"peer", "soffice --convert-to docx + pdf (peer)", {}};
    for (int i = 0; i < o.peers; ++i) {
      Say(QStringLiteral("peer %1/%2").arg(i + 1).arg(o.peers));
      peer.seconds.push_back(PeerConversion(letter, work.path()));
    }

    // Output.
    const Stats ps = Summarise(pass.seconds), ls = Summarise(limit.seconds),
                pe = Summarise(peer.seconds), st = Summarise(startup.seconds),
                bs = Summarise(bare.seconds);
    table << QStringLiteral("%1 %2 %3 %4 %5").arg("figure (ms)", -34).arg("median", 10).arg("min", 10)
                 .arg("max", 10).arg("n", 4);
    row(pass.label, ps);
    row(limit.label, ls);
    if (pe.n) row(peer.label, pe);
    if (st.n) row(startup.label, st);
    if (bs.n)
      row(bare.label, bs,
          QStringLiteral("(%1 profile; restarts with exit 81: %2)")
              .arg(prepared ? "prepared" : "new empty")
              .arg(bareRestarts));
    const double passOverLimit = ps.median / ls.median;
    const double peerOverPass = pe.n ? pe.median / ps.median : NAN;
    const double startupOverBare = st.n && bs.n ? st.median / bs.median : NAN;
    table << QString();
    auto ratio = [&](const char* key, double value, const char* goal, bool met) {
      table << QStringLiteral("%1 %2  goal %3  %4")
                   .arg(QLatin1String(key), -20)
                   .arg(value, 8, 'f', 2)
                   .arg(QLatin1String(goal), -6)
                   .arg(std::isnan(value) ? "not measured" : met ? "met" : "MISSED");
    };
    ratio("pass_over_limit", passOverLimit, "<= 1.5", passOverLimit <= 1.5);
    ratio("peer_over_pass", peerOverPass, ">= 100", peerOverPass >= 100);
    ratio("startup_over_bare", startupOverBare, "<= 1.1", startupOverBare <= 1.1);
    if (!growthTable.isEmpty()) {
      table << QString() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7").arg("growth", -14).arg("pass ms", 12)
                                .arg("limit ms", 12).arg("ratio", 8).arg("pass: bench", 12)
                                .arg("engine CPU", 12).arg("limit: CPU", 12);
      table << growthTable;
      if (!exponentText.isEmpty())
        table << QStringLiteral("growth exponent above the smallest case (1 = linear): ") +
                     exponentText.join("; ");
    }
    // Where a pass's time goes, against the direct letter's steps.
    {
      std::vector<std::pair<QString, bench::OperationTime>> ops(passOperations.begin(), passOperations.end());
      std::sort(ops.begin(), ops.end(),
                [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
      double inWord = 0;
      QJsonObject opsJson;
      table << QString() << QStringLiteral("%1 %2 %3").arg("a pass, by Word operation", -34)
                                .arg("ms/pass", 10).arg("calls/pass", 11);
      for (const auto& [name, t] : ops) {
        inWord += t.seconds;
        opsJson[name] = QJsonObject{{"calls_per_pass", double(t.calls) / o.passes},
                                    {"seconds_per_pass", t.seconds / o.passes}};
        if (t.seconds / o.passes < 0.0005) continue;
        table << QStringLiteral("  %1 %2 %3").arg(name, -32).arg(Ms(t.seconds / o.passes), 10)
                     .arg(double(t.calls) / o.passes, 11, 'f', 1);
      }
      table << QStringLiteral("  %1 %2").arg("(all Word calls)", -32).arg(Ms(inWord / o.passes), 10);
      QStringList steps;
      QJsonObject stepsJson;
      for (const QString& name : limitStepOrder) {
        steps << QStringLiteral("%1 %2").arg(name, Ms(limitSteps[name] / o.passes));
        stepsJson[name] = limitSteps[name] / o.passes;
      }
      table << QStringLiteral("the direct letter's steps (ms): ") + steps.join(", ");
      json["pass_operations"] = opsJson;
      json["limit_steps"] = stepsJson;
    }

    table << QString()
          << QStringLiteral("memory (MiB)          after 1 pass     after %1 passes").arg(passesDone)
          << QStringLiteral("bench process  peak   %1 %2").arg(MiB(selfAfter1.peakKiB), 12).arg(MiB(selfAfterN.peakKiB), 16)
          << QStringLiteral("bench process  now    %1 %2").arg(MiB(selfAfter1.residentKiB), 12).arg(MiB(selfAfterN.residentKiB), 16)
          << QStringLiteral("engine         peak   %1 %2").arg(MiB(engineAfter1.peakKiB), 12).arg(MiB(engineAfterN.peakKiB), 16)
          << QStringLiteral("engine         now    %1 %2").arg(MiB(engineAfter1.residentKiB), 12).arg(MiB(engineAfterN.residentKiB), 16)
          << QStringLiteral("direct engine  now    %1 %2   (after as many direct letters)")
                 .arg(MiB(limitAfter1.residentKiB), 12)
                 .arg(MiB(limitAfterN.residentKiB), 16)
          << QStringLiteral("documents left open in the engine after the passes: %1").arg(openDocuments);

    for (const Figure* f : {&pass, &limit, &peer, &startup, &bare, &morePasses})
      if (!f->seconds.empty()) json[f->key] = ToJson(*f);
    json["pass_over_limit"] = passOverLimit;
    if (!std::isnan(peerOverPass)) json["peer_over_pass"] = peerOverPass;
    if (!std::isnan(startupOverBare)) json["startup_over_bare"] = startupOverBare;
    json["goals"] = QJsonObject{{"pass_over_limit", "<= 1.5"},
                                {"peer_over_pass", ">= 100"},
                                {"startup_over_bare", "<= 1.1"}};
    json["bare_start_restarts"] = bareRestarts;
    json["direct_engine_profile"] = prepared ? "prepared" : "empty";
    json["growth"] = growth;
    json["growth_exponent"] = exponents;
    json["memory"] = QJsonObject{
        {"passes", passesDone},
        {"bench_process_after_1", MemoryJson(selfAfter1)},
        {"bench_process_after_n", MemoryJson(selfAfterN)},
        {"engine_after_1", MemoryJson(engineAfter1)},
        {"engine_after_n", MemoryJson(engineAfterN)},
        {"direct_engine_after_1", MemoryJson(limitAfter1)},
        {"direct_engine_after_n", MemoryJson(limitAfterN)},
        {"engine_open_documents_after_n", openDocuments}};
    json["letter"] = QJsonObject{{"memo_chars", memo.size()},
                                 {"memo_words", memo.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size()},
                                 {"paragraphs", letter.paragraphs},
                                 {"blocks", static_cast<int>(letter.blocks.size())}};
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivona-bench: %s\n", e.what());
    return 1;
  }

  std::printf("%s\n", qPrintable(table.join(u'\n')));
  QFile out(o.output);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(QJsonDocument(json).toJson()) < 0) {
    std::fprintf(stderr, "scrivona-bench: can't write %s\n", qPrintable(o.output));
    return 1;
  }
  std::printf("\nJSON: %s\n", qPrintable(QFileInfo(o.output).absoluteFilePath()));
  return 0;
}

namespace {

// Start-up variants of a bare engine, each started in turn so that the
// machine's load falls on all alike.
int RunStartupStudy(const Options& o) {
  struct Variant {
    QString key, label;
    bench::EngineOptions options;
    Figure figure;
    int restarts = 0;
  };
  Say("build id: " + QString::fromLatin1(lo::EngineBuildId()));

  // A profile as an earlier start left it, for the reuse variant.
  QTemporaryDir templateDir(QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-template-XXXXXX")));
  try {
    DirectEngine maker;
    maker.Start();
    maker.Terminate(false);
    if (std::system(QStringLiteral("cp -a '%1/.' '%2/'").arg(maker.ProfileDir(), templateDir.path())
                        .toLocal8Bit().constData()) != 0)
      throw std::runtime_error("can't copy the profile");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivona-bench: %s\n", e.what());
    return 1;
  }

  std::vector<Variant> variants;
  variants.push_back({"fresh", "new empty profile (as now)", {}, {}, 0});
  variants.push_back({"buildid", "new profile + extensions/buildid", {}, {}, 0});
  variants.back().options.profileFiles = lo::SeedFiles(lo::SeedPart::BuildId);
  Say("product version: " + QString::fromLatin1(lo::EngineProductVersion()));
  variants.push_back({"lastversion", "new profile + last version in .xcu", {}, {}, 0});
  variants.back().options.profileFiles = lo::SeedFiles(lo::SeedPart::LastVersion);
  variants.push_back({"both", "new profile + buildid + last version", {}, {}, 0});
  variants.back().options.profileFiles = lo::SeedFiles(lo::SeedPart::BuildId | lo::SeedPart::LastVersion);
  variants.push_back({"wizard", "new empty profile + --nofirststartwizard", {}, {}, 0});
  variants.back().options.extraArguments = {QStringLiteral("--nofirststartwizard")};
  variants.push_back({"reused", "copy of a used profile", {}, {}, 0});
  variants.back().options.profileTemplate = templateDir.path();
  for (Variant& v : variants) v.figure = {v.key, v.label, {}};

  for (int r = 0; r < o.studyReps; ++r) {
    for (Variant& v : variants) {
      Say(QStringLiteral("%1, start %2/%3").arg(v.label).arg(r + 1).arg(o.studyReps));
      try {
        DirectEngine engine(v.options);
        v.figure.seconds.push_back(engine.Start());
        v.restarts += engine.Restarts();
        engine.Terminate();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "scrivona-bench: %s: %s\n", qPrintable(v.label), e.what());
      }
    }
  }

  // The prepared profile still makes a letter as the empty one does.
  QString preparedCheck = QStringLiteral("not run");
  try {
    QTemporaryDir out(QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-out-XXXXXX")));
    DirectEngine engine(PreparedProfile());
    engine.Start();
    LetterContent letter;
    const QString sender = QStringLiteral("Alex Example\rDate: 15/12/2026");
    letter.text = sender + QStringLiteral("\rDear Ms Reed,\r") + Words(80, 1);
    const int body = static_cast<int>(sender.size()) + 1;
    letter.blocks = {{0, body - 1, 2, 0, 100},
                     {body, static_cast<int>(letter.text.size()) - body, 0, 0, 83}};
    const QString docx = QDir(out.path()).filePath("letter.docx");
    engine.WriteLetter(letter, docx, QDir(out.path()).filePath("letter.pdf"));
    const LetterContent back = engine.ReadLetter(docx);
    const bool same = back.text == letter.text && back.fontName == letter.fontName &&
                      back.blocks.size() == 2 && back.blocks[0].adjust == 2 &&
                      std::abs(back.blocks[1].spacingHeight - 83) <= 1;  // .docx keeps 240ths of a line
    preparedCheck = same ? QStringLiteral("letter written and read back alike")
                         : QStringLiteral("the letter read back differs (%1 of %2 characters, %3 blocks, "
                                          "font %4, spacing %5)")
                               .arg(back.text.size())
                               .arg(letter.text.size())
                               .arg(back.blocks.size())
                               .arg(back.fontName)
                               .arg(back.blocks.empty() ? 0 : back.blocks.back().spacingHeight);
    engine.Terminate();
  } catch (const std::exception& e) {
    preparedCheck = QString::fromLocal8Bit(e.what());
  }

  QJsonObject json;
  json["prepared_profile_check"] = preparedCheck;
  std::printf("%-42s %10s %10s %10s %4s %9s\n", "start-up variant (ms)", "median", "min", "max", "n",
              "restarts");
  for (const Variant& v : variants) {
    const Stats s = Summarise(v.figure.seconds);
    std::printf("%-42s %10s %10s %10s %4d %9d\n", qPrintable(v.label), qPrintable(Ms(s.median)),
                qPrintable(Ms(s.min)), qPrintable(Ms(s.max)), s.n, v.restarts);
    QJsonObject f = ToJson(v.figure);
    f["restarts"] = v.restarts;
    json[v.key] = f;
  }
  std::printf("\nprepared profile: %s\n", qPrintable(preparedCheck));
  const QString path = QFileInfo(o.output).dir().filePath("bench-startup-study.json");
  QFile out(path);
  if (out.open(QIODevice::WriteOnly)) out.write(QJsonDocument(json).toJson());
  std::printf("\nJSON: %s\n", qPrintable(path));
  return 0;
}

}  // namespace
