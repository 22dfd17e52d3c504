#include "wordauto/libreoffice/EngineThread.h"

#include "wordauto/ApplicationThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

namespace lo {

namespace {

struct Job {
  const std::function<void()>* work = nullptr;
  // Set, when the caller handles its events while it waits, to the caller's
  // event dispatcher, which the engine thread wakes once the job is done.
  QAbstractEventDispatcher* dispatcher = nullptr;
  std::atomic<bool> done{false};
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

void Serve(Queue* queue) {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock lock(queue->mutex);
      queue->ready.wait(lock, [queue] { return !queue->jobs.empty(); });
      job = queue->jobs.front();
      queue->jobs.pop_front();
    }
    (*job->work)();
    // The caller may return, and its job go, as soon as it sees it done:
    // nothing of the job is touched after that.
    if (QAbstractEventDispatcher* dispatcher = job->dispatcher) {
      job->done.store(true, std::memory_order_release);
      dispatcher->wakeUp();
    } else {
      std::lock_guard lock(job->mutex);
      job->done.store(true, std::memory_order_release);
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
  if (job.dispatcher) {
    // Paint, resize, timers and posted events go on; the user's input is
    // kept for later. (An event loop's exec() would end early once the
    // application was told to quit; processEvents() does not.)
    while (!job.done.load(std::memory_order_acquire))
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  } else {
    std::unique_lock lock(job.mutex);
    job.finished.wait(lock, [&job] { return job.done.load(std::memory_order_acquire); });
  }
}

}  // namespace lo
