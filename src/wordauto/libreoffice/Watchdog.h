#pragma once
// A bound on how long the engine may take to answer. The caller arms it
// before it calls into the engine and disarms it afterwards; the calls stay on
// the caller's thread. When an armed bound runs out, the watchdog's own thread
// runs the expiry action (which kills the engine, so that the blocked call
// fails) and remembers that it fired.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lo {

class Watchdog {
 public:
  explicit Watchdog(std::function<void()> onExpiry);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Nested arms count: only the outermost arm sets the bound, only its disarm
  // lifts it. A bound of 0 or less arms nothing.
  void Arm(int milliseconds);
  void Disarm();
  bool Fired() const { return fired_; }

 private:
  void Run();

  std::function<void()> onExpiry_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int depth_ = 0;
  bool armed_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point deadline_;
  // When the thread looks next by itself.
  std::chrono::steady_clock::time_point waitingUntil_ = std::chrono::steady_clock::time_point::max();
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

class ArmedScope {
 public:
  ArmedScope(Watchdog& watchdog, int milliseconds) : watchdog_(watchdog) { watchdog_.Arm(milliseconds); }
  ~ArmedScope() { watchdog_.Disarm(); }
  ArmedScope(const ArmedScope&) = delete;
  ArmedScope& operator=(const ArmedScope&) = delete;

 private:
  Watchdog& watchdog_;
};

}  // namespace lo
