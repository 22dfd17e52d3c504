#include "wordauto/libreoffice/Process.h"

#include "wordauto/libreoffice/WordLayer.h"

#include <QFile>

#include <fcntl.h>
#include <pthread.h>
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

namespace {

// The child's way from vfork to the engine: in a frame of its own below the
// program's, so that nothing it does touches a variable of the program's
// thread; only async-signal-safe calls.
[[noreturn]] __attribute__((noinline)) void ExecChild(const char* path, char* const* argv, char* const* envp,
                                                      pid_t parent) {
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction now {};
    if (sigaction(number, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN)
      signal(number, SIG_DFL);
  }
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
  execve(path, argv, envp);
  _exit(127);
}

}  // namespace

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
  // vfork: the child borrows the program's memory until it execs, instead of
  // a copy of its page tables, which a program with Qt and the UNO runtime
  // loaded takes milliseconds to make and tear down again, while the engine
  // could already be starting. The program's thread waits meanwhile, with
  // every signal held back, so that no handler of the program runs in the
  // child (the child takes the default for each before it lets them in).
  sigset_t all;
  sigset_t held;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &held);
  const pid_t pid = vfork();
  if (pid == 0) ExecChild(path.c_str(), argv.data(), envp.data(), parent);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  if (pid < 0)
    throw WordError(QStringLiteral("Can't start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(error))));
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
