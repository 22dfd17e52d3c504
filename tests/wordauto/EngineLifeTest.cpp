// How engines start and end: always a new private instance, a bounded start,
// and nothing left behind by a quit, a release, a failed start or a killed
// program. Each case starts its own engines, in a temporary folder of its own
// (TMPDIR), so that it sees only the processes and folders of its own run.

#include "EngineHelpers.h"
#include "FileReaders.h"
#include "Printers.h"
#include "Processes.h"
#include "wordauto/libreoffice/EngineLaunch.h"
#include "wordauto/libreoffice/Installation.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <stdlib.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using enginetest::ProfileFolders;
using lo::InfoOf;
using testsupport::Alive;
using testsupport::GoneWithin;
using testsupport::ProcessesMentioning;
using wordauto::WordError;

class EngineLife : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    saved_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp_.path().toLocal8Bit());
  }
  void TearDown() override {
    if (saved_.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", saved_);
  }

  // Nothing of this run is left: no process that mentions the folder, and no
  // private profile folder in it.
  void ExpectNothingLeft() {
    EXPECT_TRUE(ProcessesMentioning(temp_.path()).isEmpty());
    EXPECT_TRUE(ProfileFolders(temp_.path()).isEmpty()) << ProfileFolders(temp_.path()).join(u' ').toStdString();
  }

  QTemporaryDir temp_;
  QByteArray saved_;
};

TEST_F(EngineLife, AStartIsANewInstanceAndItsQuitLeavesOthersRunning) {
  // Somebody else's LibreOffice, started the usual way, with its own profile.
  QTemporaryDir otherProfile;
  QProcess other;
  other.start(
      lo::Launcher(),
      {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
       lo::UserInstallationOption(otherProfile.path()),
       QStringLiteral("--accept=pipe,name=scrivona-test-other-%1;urp;").arg(QRandomGenerator::global()->generate())});
  ASSERT_TRUE(other.waitForStarted());
  // Its engine restarts once for the new profile, later on a busy machine:
  // wait until its processes have stayed the same for two seconds.
  QList<pid_t> others;
  int steady = 0;
  for (int i = 0; i < 300 && steady < 20; ++i) {
    std::this_thread::sleep_for(100ms);
    if (!QFileInfo::exists(otherProfile.filePath(QStringLiteral("user/registrymodifications.xcu")))) continue;
    const QList<pid_t> now = ProcessesMentioning(otherProfile.path());
    steady = !now.isEmpty() && now == others ? steady + 1 : 0;
    others = now;
  }
  ASSERT_FALSE(others.isEmpty());

  auto application = lo::EngineServer()();
  const lo::EngineInfo info = InfoOf(*application);
  EXPECT_FALSE(others.contains(info.pid));
  EXPECT_TRUE(Alive(info.pid));
  EXPECT_EQ(ProcessesMentioning(info.pipeName), QList<pid_t>{info.pid});
  EXPECT_TRUE(QFileInfo(info.profileRoot).isDir());
  struct stat st {};
  ASSERT_EQ(stat(info.profileRoot.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  application->Quit(wordauto::wdDoNotSaveChanges);

  EXPECT_FALSE(Alive(info.pid));
  EXPECT_FALSE(QFileInfo::exists(info.profileRoot));
  for (pid_t pid : others) EXPECT_TRUE(Alive(pid)) << pid;
  EXPECT_THROW(application->Version(), WordError);

  for (pid_t pid : others) kill(pid, SIGKILL);
  other.kill();
  other.waitForFinished();
  for (pid_t pid : others) GoneWithin(pid, 5s);
}

TEST_F(EngineLife, ACompletePassLeavesItsFilesAndNothingElse) {
  const QString name = QString::fromUtf16(u"Jane Doe #2 50% done? \u00e9\u00e8 cover letter");
  QTemporaryDir out;
  lo::EngineInfo info;
  {
    auto application = lo::EngineServer()();
    info = InfoOf(*application);
    EXPECT_EQ(application->Version(), QStringLiteral("16.0"));
    auto document = application->Documents()->Add();
    document->Range()->SetText(QStringLiteral("Dear Madam,\r\nthank you."));
    document->SaveAs(out.filePath(name + QStringLiteral(".docx")));
    document->SaveAs(out.filePath(name + QStringLiteral(".pdf")), wordauto::wdFormatPDF);
    document->Close(wordauto::wdDoNotSaveChanges);
    application->Quit(wordauto::wdDoNotSaveChanges);
  }
  EXPECT_FALSE(Alive(info.pid));
  ExpectNothingLeft();

  EXPECT_TRUE(testsupport::ToolOutput(QStringLiteral("unzip"),
                                      {QStringLiteral("-l"), out.filePath(name + QStringLiteral(".docx"))})
                  .contains("word/document.xml"));
  EXPECT_TRUE(testsupport::PdfText(out.filePath(name + QStringLiteral(".pdf"))).contains(QStringLiteral("thank you.")));
}

TEST_F(EngineLife, ReleasingTheApplicationWithoutQuitEndsTheEngine) {
  auto application = lo::EngineServer()();
  const lo::EngineInfo info = InfoOf(*application);
  auto document = application->Documents()->Add();
  document->Range()->SetText(QStringLiteral("unsaved"));
  application.reset();
  EXPECT_FALSE(Alive(info.pid));
  ExpectNothingLeft();
  // What was handed out before fails now, and does not crash.
  EXPECT_THROW(document->Range(), WordError);
}

TEST_F(EngineLife, AnEngineThatDoesNotAnswerInTimeIsAFailedStart) {
  try {
    lo::EngineServer({20, 60000, 10000})();  // far less than the engine needs to load
    ADD_FAILURE() << "the start succeeded";
  } catch (const WordError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("did not answer"))) << e.text().toStdString();
  }
  ExpectNothingLeft();
}

TEST_F(EngineLife, AnEngineThatStopsAnsweringIsEndedAndTheCallFails) {
  auto application = lo::EngineServer({60000, 2000, 10000})();
  const lo::EngineInfo info = InfoOf(*application);
  auto document = application->Documents()->Add();
  auto range = document->Range();
  range->SetText(QStringLiteral("before"));
  ASSERT_EQ(kill(info.pid, SIGSTOP), 0);
  const auto started = std::chrono::steady_clock::now();
  try {
    // A write waits in the layer until something needs the engine's text:
    // the font read sends it.
    range->SetText(QStringLiteral("after"));
    range->Font()->Name();
    ADD_FAILURE() << "the call returned";
  } catch (const WordError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("did not answer"))) << e.text().toStdString();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
  EXPECT_TRUE(GoneWithin(info.pid, 5s));
  // Every later call fails at once; the end still cleans up.
  EXPECT_THROW(range->Text(), WordError);
  EXPECT_THROW(application->Documents(), WordError);
  application.reset();
  ExpectNothingLeft();
}

TEST_F(EngineLife, CallsIntoAnEngineThatDiedFailWithWordError) {
  auto application = lo::EngineServer()();
  const lo::EngineInfo info = InfoOf(*application);
  auto document = application->Documents()->Add();
  auto range = document->Range();
  // At once, while the bridge may not know yet: a write into the broken
  // pipe must fail the call, not end the program. The text goes to the
  // engine with the font read.
  ASSERT_EQ(kill(info.pid, SIGKILL), 0);
  try {
    range->SetText(QStringLiteral("into the void"));
    range->Font()->Name();
    ADD_FAILURE() << "the call succeeded";
  } catch (const WordError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("no longer running"))) << e.text().toStdString();
  }
  EXPECT_THROW(document->SaveAs(temp_.filePath(QStringLiteral("x.docx"))), WordError);
  EXPECT_THROW(application->Quit(wordauto::wdDoNotSaveChanges), WordError);
  application.reset();
  ExpectNothingLeft();
}

TEST_F(EngineLife, AKilledProgramLeavesNoEngineAndItsProfileGoesAtTheNextStart) {
  QProcess child;
  child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/engine_child"), {});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray output;
  while (output.count('\n') < 2 && child.waitForReadyRead(90000)) output += child.readAllStandardOutput();
  const QList<QByteArray> lines = output.split('\n');
  ASSERT_GE(lines.size(), 2) << child.readAllStandardError().toStdString();
  const pid_t engine = lines[0].toInt();
  const QString profile = QString::fromLocal8Bit(lines[1]);
  ASSERT_TRUE(Alive(engine));
  ASSERT_TRUE(profile.startsWith(temp_.path()));

  child.kill();  // SIGKILL: no clean-up of its own runs
  child.waitForFinished();
  EXPECT_TRUE(GoneWithin(engine, 5s));
  EXPECT_TRUE(QFileInfo(profile).isDir());  // stale: nobody holds its lock now

  auto application = lo::EngineServer()();
  const lo::EngineInfo info = InfoOf(*application);
  EXPECT_FALSE(QFileInfo::exists(profile));
  EXPECT_TRUE(QFileInfo(info.profileRoot).isDir());  // the live one stays
  application->Quit(wordauto::wdDoNotSaveChanges);
  ExpectNothingLeft();
}

}  // namespace
