// What another local user can do to the engine, and what the engine runs:
// its private profile is the user's alone, its pipes can't be connected to
// by anybody else, the pipe's name can't be guessed, and no macro runs.

#include "Reliability.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

using testsupport::Answer;

constexpr uid_t kNobody = 65534;

// What another user gets when connecting to a Unix socket, or opening a
// folder: the errno, 0 for success; -1 when this machine can't run a
// process as another user.
int AsAnotherUser(const std::function<int()>& attempt) {
  if (geteuid() != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(200);
    _exit(attempt());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 200 ? WEXITSTATUS(status) : -1;
}

int ConnectTo(const QByteArray& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
  const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  const int error = result == 0 ? 0 : errno;
  close(fd);
  return error;
}

QStringList Pipes(const rel::EngineWindow& w) {
  // The one the engine accepts on, and its instance pipe, made at its start.
  QStringList pipes{rel::PipePath(w.Engine().pipeName)};
  return pipes;
}

TEST(Security, TheProfileAndThePipeAreTheUsersAlone) {
  rel::EngineWindow& w = rel::SharedWindow();
  const lo::EngineInfo& engine = w.Engine();
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(engine.profileRoot).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  const QByteArray pipe = QFile::encodeName(Pipes(w).front());
  ASSERT_EQ(lstat(pipe.constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(ConnectTo(pipe), 0) << "the user's own connection";

  const int profile = AsAnotherUser([&] {
    return open(QFile::encodeName(engine.profileRoot + QStringLiteral("/user")).constData(), O_RDONLY | O_DIRECTORY) >=
                   0
               ? 0
               : errno;
  });
  if (profile == -1) GTEST_SKIP() << "no process can run as another user here (not the superuser)";
  EXPECT_EQ(profile, EACCES) << "another user opened the private profile";
  EXPECT_EQ(AsAnotherUser([&] { return ConnectTo(pipe); }), EACCES) << "another user connected to the pipe";
}

TEST(Security, ThePipesNameIsRandomNotThePidOrTheTime) {
  rel::EngineWindow& w = rel::SharedWindow();
  const lo::EngineInfo first = w.Engine();
  // Another engine of the same program gets another name, and another
  // profile.
  auto other = lo::EngineServer()();
  const lo::EngineInfo second = lo::InfoOf(*other);
  other->Quit(wordauto::wdDoNotSaveChanges);

  const QRegularExpression shape(QStringLiteral("^scrivona-[0-9a-f]{32}$"));
  for (const lo::EngineInfo& engine : {first, second})
    EXPECT_TRUE(shape.match(engine.pipeName).hasMatch()) << engine.pipeName.toStdString();
  EXPECT_NE(second.pipeName, first.pipeName);
  EXPECT_NE(second.profileRoot, first.profileRoot);

  // A pid of four hex digits turns up in 32 random ones now and then by
  // chance; a name made from it holds it in both engines' names.
  const auto inBoth = [&](long long firstNumber, long long secondNumber) {
    for (const int base : {10, 16}) {
      if (first.pipeName.mid(9).contains(QString::number(firstNumber, base)) &&
          second.pipeName.mid(9).contains(QString::number(secondNumber, base)))
        return true;
    }
    return false;
  };
  EXPECT_FALSE(inBoth(getpid(), getpid())) << "the program's pid";
  EXPECT_FALSE(inBoth(first.pid, second.pid)) << "the engines' pids";
  // The time has eight digits: chance doesn't make those.
  const QString hundredSeconds = QString::number(static_cast<long long>(std::time(nullptr) / 100));
  EXPECT_FALSE(second.pipeName.contains(hundredSeconds)) << "the time";
}

TEST(Security, TheEngineRunsNoMacrosAndLoadsOnlyTheNewDocument) {
  rel::EngineWindow& w = rel::SharedWindow();
  const lo::EngineInfo& engine = w.Engine();
  // Started with options only: no document, no macro URL, nothing restored.
  const QList<QByteArray> arguments = testsupport::CommandLine(engine.pid);
  ASSERT_FALSE(arguments.isEmpty());
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (!arguments[i].isEmpty()) {
      EXPECT_TRUE(arguments[i].startsWith('-')) << arguments[i].toStdString();
    }
  }
  for (const char* option : {"--norestore", "--nodefault", "--headless", "--invisible"})
    EXPECT_TRUE(arguments.contains(option)) << option;
  // Macros are switched off in the engine's own configuration.
  const QString scripting = QStringLiteral("/org.openoffice.Office.Common/Security/Scripting");
  EXPECT_EQ(rel::ConfigValue(engine.pipeName, scripting, QStringLiteral("DisableMacrosExecution")),
            QStringLiteral("true"));
  EXPECT_EQ(rel::ConfigValue(engine.pipeName, scripting, QStringLiteral("MacroSecurityLevel")), QStringLiteral("3"));

  // While a letter is open, it is the engine's only document, new, loaded
  // with macros never to run.
  QTemporaryDir out(QDir::tempPath() + QStringLiteral("/security-XXXXXX"));
  std::vector<QStringList> seen;
  w.BackToForm();
  w.Fill({QStringLiteral("Jane Doe"), {}, {}, {}, {}, {}, {}, QStringLiteral("A letter.")});
  w.SetChecks(true, false);
  w.dialog.answers = {
      Answer{out.filePath(QStringLiteral("letter.docx")), [&] { seen = rel::OpenDocumentArguments(engine.pipeName); }}};
  w.messages.shown.clear();
  w.Create();
  EXPECT_TRUE(w.messages.shown.empty());
  ASSERT_EQ(seen.size(), 1u);
  const QStringList& loaded = seen.front();
  EXPECT_TRUE(loaded.contains(QStringLiteral("MacroExecutionMode=0"))) << loaded.join(u' ').toStdString();
  for (const QString& argument : loaded) {
    if (argument.startsWith(QStringLiteral("URL="))) {
      EXPECT_TRUE(argument == QStringLiteral("URL=") || argument.contains(QStringLiteral("private:factory")))
          << argument.toStdString();
    }
  }
  w.SetChecks(true, true);
}

}  // namespace
