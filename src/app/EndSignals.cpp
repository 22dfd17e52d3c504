#include "app/EndSignals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace app {

namespace {

int gSignalRead = -1;
int gSignalWrite = -1;

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

bool Ignored(int number) {
  struct sigaction now {};
  return sigaction(number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gSignalWrite, &byte, 1);
  errno = saved;
}

}  // namespace

int CatchEndSignals() {
  if (gSignalWrite >= 0) return gSignalRead;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  gSignalRead = pair[0];
  gSignalWrite = pair[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int ending : kEndSignals)
    if (ending != SIGHUP || !Ignored(SIGHUP)) sigaction(ending, &action, nullptr);
  return gSignalRead;
}

void DefaultEndSignals() {
  for (int ending : kEndSignals)
    if (!Ignored(ending)) signal(ending, SIG_DFL);
}

}  // namespace app
