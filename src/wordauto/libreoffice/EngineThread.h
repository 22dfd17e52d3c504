#pragma once
// The one thread that drives the engines of the process. Every call into an
// engine, its start and its end run there, one at a time, so that the
// caller's thread stays free: while the caller waits, the application's
// events go on being handled (the window repaints, is moved and resized),
// all but the user's input, which waits in its queue until the call is over.
//
// The thread is made at the first call and lives as long as the program:
// each engine is started from it, and an engine's end-of-parent signal
// (PR_SET_PDEATHSIG) comes when the thread that started it ends.

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace lo {

class EngineThread {
 public:
  // Runs `work` on the engine thread and returns what it returns, or throws
  // what it throws. Called on the engine thread itself, it runs `work` at
  // once. A wait longer than a few tens of microseconds handles the
  // application's events, but user input, when the caller is the
  // application's own thread; elsewhere it only waits.
  template <typename Work>
  static auto Run(Work&& work) -> decltype(work()) {
    using Result = decltype(work());
    if (OnEngineThread()) return work();
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Result>) {
      Await([&] {
        try {
          work();
        } catch (...) {
          failure = std::current_exception();
        }
      });
      if (failure) std::rethrow_exception(failure);
    } else {
      std::optional<Result> result;
      Await([&] {
        try {
          result.emplace(work());
        } catch (...) {
          failure = std::current_exception();
        }
      });
      if (failure) std::rethrow_exception(failure);
      return std::move(*result);
    }
  }

  static bool OnEngineThread();

 private:
  // Hands `job` (which never throws) to the engine thread and returns once it
  // has run.
  static void Await(const std::function<void()>& job);
};

}  // namespace lo
