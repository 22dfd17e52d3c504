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
  changed_.notify_all();
}

void Watchdog::Disarm() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0 && --depth_ > 0) return;
  armed_ = false;
  changed_.notify_all();
}

void Watchdog::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!armed_) {
      changed_.wait(lock);
      continue;
    }
    if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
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
