#include "wordauto/libreoffice/Watchdog.h"

namespace lo {

Watchdog::Watchdog(std::function<void()> onExpiry) : onExpiry_(std::move(onExpiry)), thread_([this] { Run(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void Watchdog::Arm(int milliseconds) {
  std::lock_guard lock(mutex_);
  if (depth_++ > 0) return;
  if (milliseconds <= 0) return;
  armed_ = true;
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // Calls come one after another, each bound later than the one before: the
  // thread, already waiting for an earlier deadline, looks again then. It is
  // woken only when it would wake too late.
  if (deadline_ < waitingUntil_) changed_.notify_all();
}

void Watchdog::Disarm() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0 && --depth_ > 0) return;
  // The thread finds the bound lifted when it looks next.
  armed_ = false;
}

void Watchdog::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!armed_) {
      waitingUntil_ = std::chrono::steady_clock::time_point::max();
      changed_.wait(lock);
      continue;
    }
    waitingUntil_ = deadline_;
    if (changed_.wait_until(lock, waitingUntil_) == std::cv_status::timeout && armed_ &&
        std::chrono::steady_clock::now() >= deadline_) {
      armed_ = false;
      fired_ = true;
      lock.unlock();
      onExpiry_();
      lock.lock();
    }
  }
}

}  // namespace lo
