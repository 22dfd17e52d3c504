#include "wordauto/libreoffice/EngineThread.h"

#include "wordauto/ApplicationThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

namespace lo {

namespace {

// Most calls take the engine thread a few microseconds (they only keep this
// layer's books), and a letter makes them one after another. So the caller
// looks for its answer, and the thread for the next job, this long before
// either goes to sleep: waking a sleeping thread costs tens of
// microseconds, more than such a call.
constexpr std::chrono::microseconds kCallerLooks{30};
constexpr std::chrono::microseconds kThreadLooks{100};

// Whether `ready` holds within `budget`, asked again and again meanwhile,
// the processor given to any other thread that wants it.
template <typename Ready>
bool WithinAWhile(std::chrono::microseconds budget, Ready&& ready) {
  const auto until = std::chrono::steady_clock::now() + budget;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
  return true;
}

struct Job {
  const std::function<void()>* work = nullptr;
  // Set, when the caller handles its events while it waits, to the caller's
  // event dispatcher, which the engine thread wakes once the job is done if
  // the caller went back to its events by then.
  QAbstractEventDispatcher* dispatcher = nullptr;
  enum State { kRunning, kCallerWaits, kDone };
  std::atomic<int> state{kRunning};
  std::mutex mutex;
  std::condition_variable finished;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Job*> jobs;
  std::thread::id id;
};

// Made at the first call and never destroyed: the thread waits on it until
// the process ends.
Queue* gQueue = nullptr;
std::mutex gQueueMutex;

// The next job, once there is one.
Job* Next(Queue* queue) {
  const auto queued = [queue] { return !queue->jobs.empty(); };
  std::unique_lock lock(queue->mutex);
  if (!queued()) {
    lock.unlock();
    WithinAWhile(kThreadLooks, [&] {
      const std::lock_guard look(queue->mutex);
      return queued();
    });
    lock.lock();
    queue->ready.wait(lock, queued);
  }
  Job* const job = queue->jobs.front();
  queue->jobs.pop_front();
  return job;
}

void Serve(Queue* queue) {
  for (;;) {
    Job* const job = Next(queue);
    (*job->work)();
    // The caller may return, and its job go, as soon as it sees it done:
    // nothing of the job is touched after that.
    if (QAbstractEventDispatcher* dispatcher = job->dispatcher) {
      if (job->state.exchange(Job::kDone) == Job::kCallerWaits) dispatcher->wakeUp();
    } else {
      std::lock_guard lock(job->mutex);
      job->state.store(Job::kDone);
      job->finished.notify_all();
    }
  }
}

// A child made by fork() without exec has no engine thread: it makes its own
// at its first call.
void ForgetInChild() {
  gQueue = nullptr;
  new (&gQueueMutex) std::mutex();
}

Queue& TheQueue() {
  std::lock_guard lock(gQueueMutex);
  if (!gQueue) {
    static const bool registered = [] { return pthread_atfork(nullptr, nullptr, ForgetInChild) == 0; }();
    (void)registered;
    auto* queue = new Queue;
    std::thread thread(Serve, queue);
    queue->id = thread.get_id();
    thread.detach();
    gQueue = queue;
  }
  return *gQueue;
}

}  // namespace

bool EngineThread::OnEngineThread() {
  std::lock_guard lock(gQueueMutex);
  return gQueue && gQueue->id == std::this_thread::get_id();
}

void EngineThread::Await(const std::function<void()>& work) {
  Queue& queue = TheQueue();
  Job job;
  job.work = &work;
  job.dispatcher = wordauto::ApplicationDispatcher();
  {
    std::lock_guard lock(queue.mutex);
    queue.jobs.push_back(&job);
  }
  queue.ready.notify_one();
  const auto done = [&job] { return job.state.load() == Job::kDone; };
  const bool soon = WithinAWhile(kCallerLooks, done);
  if (job.dispatcher) {
    if (soon) return;
    // Paint, resize, timers and posted events go on; the user's input is
    // kept for later. (An event loop's exec() would end early once the
    // application was told to quit; processEvents() does not.)
    int running = Job::kRunning;
    if (!job.state.compare_exchange_strong(running, Job::kCallerWaits)) return;
    while (!done()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  } else {
    // The job is marked done under its lock: once the caller holds the lock,
    // the engine thread is through with the job, even when it was seen done
    // before.
    std::unique_lock lock(job.mutex);
    job.finished.wait(lock, done);
  }
}

}  // namespace lo
