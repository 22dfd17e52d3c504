// An instance started ahead of its need: begun at once on its own thread,
// handed over at the first call, its failure thrown there; the application's
// events go on while its thread waits.

#include "RecordingWord.h"
#include "wordauto/StartAhead.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits up to `bound` for `flag`.
bool Within(const std::atomic<bool>& flag, std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  return flag;
}

TEST(StartAhead, BeginsAtOnceOnAThreadOfItsOwnAndTheFirstCallTakesThatInstance) {
  auto record = std::make_shared<testsupport::WordRecord>();
  std::atomic<bool> started{false};
  std::atomic<int> starts{0};
  std::promise<void> go;
  std::shared_future<void> goSignal = go.get_future().share();
  std::thread::id startedOn;
  const wordauto::ServerFactory server = [&]() -> std::shared_ptr<wordauto::Application> {
    if (starts++ == 0) {
      startedOn = std::this_thread::get_id();
      started = true;
      goSignal.wait();
    }
    return testsupport::NewRecordingApplication(record);
  };

  const wordauto::ServerFactory ahead = wordauto::StartAhead(server);
  ASSERT_TRUE(Within(started, 10s)) << "the start waited for its first call";
  EXPECT_NE(startedOn, std::this_thread::get_id());
  go.set_value();
  const std::shared_ptr<wordauto::Application> first = ahead();
  EXPECT_EQ(starts, 1) << "the first call made an instance of its own";
  const std::shared_ptr<wordauto::Application> second = ahead();
  EXPECT_EQ(starts, 2);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first && second);
}

TEST(StartAhead, AFailedStartIsThrownAtTheFirstCallAndTheNextOneStartsAgain) {
  auto record = std::make_shared<testsupport::WordRecord>();
  std::atomic<int> starts{0};
  const wordauto::ServerFactory ahead = wordauto::StartAhead([&]() -> std::shared_ptr<wordauto::Application> {
    if (starts++ == 0) throw wordauto::WordError(QStringLiteral("LibreOffice is not installed"));
    return testsupport::NewRecordingApplication(record);
  });
  try {
    ahead();
    ADD_FAILURE() << "the failed start handed over an instance";
  } catch (const wordauto::WordError& error) {
    EXPECT_EQ(error.text(), QStringLiteral("LibreOffice is not installed"));
  }
  EXPECT_TRUE(ahead());
  EXPECT_EQ(starts, 2);
}

TEST(StartAhead, TheApplicationsThreadHandlesItsEventsWhileItWaits) {
  int argc = 1;
  char name[] = "start_ahead_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  auto record = std::make_shared<testsupport::WordRecord>();
  std::atomic<bool> timerRan{false};
  // The start ends only once the application's timer has run: a wait that
  // handled no events would wait the whole bound.
  const wordauto::ServerFactory ahead = wordauto::StartAhead([&]() -> std::shared_ptr<wordauto::Application> {
    Within(timerRan, 10s);
    return testsupport::NewRecordingApplication(record);
  });
  QTimer::singleShot(0, &application, [&] { timerRan = true; });
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(ahead());
  EXPECT_TRUE(timerRan);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

}  // namespace
