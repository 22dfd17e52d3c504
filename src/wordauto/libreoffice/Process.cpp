#include "wordauto/libreoffice/Process.h"

#include "wordauto/libreoffice/WordLayer.h"

#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lo {

using wordauto::WordError;

Process::~Process() {
  if (Running()) Kill();
}

void Process::Start(const QString& program, const QStringList& arguments, const QString& temporaryFolder) {
  std::vector<std::string> args{QFile::encodeName(program).toStdString()};
  for (const QString& a : arguments) args.push_back(QFile::encodeName(a).toStdString());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The engine gets the program's environment, less the bootstrap setting
  // that only this side's UNO runtime needs.
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "URE_BOOTSTRAP=", 14) == 0) continue;
    if (!temporaryFolder.isEmpty() &&
        (std::strncmp(*e, "TMPDIR=", 7) == 0 || std::strncmp(*e, "TMP=", 4) == 0 || std::strncmp(*e, "TEMP=", 5) == 0))
      continue;
    envp.push_back(*e);
  }
  std::string temp = "TMPDIR=" + QFile::encodeName(temporaryFolder).toStdString();
  if (!temporaryFolder.isEmpty()) envp.push_back(temp.data());
  static char fileLocking[] = "SAL_ENABLE_FILE_LOCKING=1";
  envp.push_back(fileLocking);
  envp.push_back(nullptr);
  const std::string path = args.front();
  const pid_t parent = getpid();

  std::lock_guard lock(mutex_);
  status_.reset();
  const pid_t pid = fork();
  if (pid < 0)
    throw WordError(QStringLiteral("Can't start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(errno))));
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent is already gone
    // A group of its own: Ctrl+C in the program's terminal (SIGINT to the
    // whole foreground group) reaches the program, which tells the engine to
    // quit, and not the engine, which would die and leave its files.
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
      for (int fd = 3; fd < 4096; ++fd) close(fd);
    }
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  pid_ = pid;
}

pid_t Process::Pid() const {
  std::lock_guard lock(mutex_);
  return pid_;
}

bool Process::Running() { return pid_ > 0 && !Poll(); }

bool Process::Stopped() {
  if (!Running()) return false;
  // The state is the field after the name in parentheses, which may itself
  // hold spaces and parentheses.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid()));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.read(512);
  const qsizetype end = line.lastIndexOf(')');
  if (end < 0 || end + 2 >= line.size()) return false;
  const char state = line.at(end + 2);
  return state == 'T' || state == 't';
}

std::optional<int> Process::Poll() {
  std::lock_guard lock(mutex_);
  if (status_ || pid_ <= 0) return status_;
  int raw = 0;
  const pid_t r = waitpid(pid_, &raw, WNOHANG);
  if (r == pid_) {
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  } else if (r < 0 && errno == ECHILD) {
    status_ = -1;  // reaped elsewhere
  }
  return status_;
}

bool Process::WaitFor(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!Poll()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void Process::Kill() {
  if (pid_ <= 0 || Poll()) return;
  Signal(SIGKILL);
  WaitFor(10000);
}

void Process::Signal(int signal) {
  std::lock_guard lock(mutex_);
  if (pid_ > 0 && !status_) kill(pid_, signal);
}

}  // namespace lo
