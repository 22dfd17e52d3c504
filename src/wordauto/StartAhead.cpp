#include "wordauto/StartAhead.h"

#include "wordauto/ApplicationThread.h"

#include <QEventLoop>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace wordauto {

namespace {

// The start under way, shared by its thread and the factory.
struct AheadStart {
  std::mutex mutex;
  bool done = false;
  bool taken = false;
  std::shared_ptr<Application> instance;
  std::exception_ptr failure;
  // The dispatcher of the application's thread while it waits, woken when
  // the start is over.
  QAbstractEventDispatcher* waiting = nullptr;
  // For a wait on another thread.
  std::condition_variable finished;
};

void Begin(const std::shared_ptr<AheadStart>& start, ServerFactory server) {
  std::thread([start, server = std::move(server)] {
    std::shared_ptr<Application> instance;
    std::exception_ptr failure;
    try {
      instance = server();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(start->mutex);
    start->instance = std::move(instance);
    start->failure = failure;
    start->done = true;
    if (start->waiting) start->waiting->wakeUp();
    start->finished.notify_all();
  }).detach();
}

// Waits, holding `lock` on the start's mutex but while waiting, until the
// start is over; hands over its instance or throws its failure.
std::shared_ptr<Application> Take(AheadStart& start, std::unique_lock<std::mutex>& lock) {
  if (QAbstractEventDispatcher* dispatcher = ApplicationDispatcher(); dispatcher && !start.done) {
    start.waiting = dispatcher;
    while (!start.done) {
      lock.unlock();
      // Paint, timers, posted events and signals go on; the user's input
      // waits for the instance.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
      lock.lock();
    }
    start.waiting = nullptr;
  }
  start.finished.wait(lock, [&start] { return start.done; });
  start.taken = true;
  if (start.failure) std::rethrow_exception(std::exchange(start.failure, nullptr));
  return std::move(start.instance);
}

}  // namespace

ServerFactory StartAhead(ServerFactory server) {
  auto start = std::make_shared<AheadStart>();
  Begin(start, server);
  return [start, server = std::move(server)]() -> std::shared_ptr<Application> {
    std::unique_lock lock(start->mutex);
    if (!start->taken) return Take(*start, lock);
    lock.unlock();
    return server();
  };
}

}  // namespace wordauto
