/*
 * Checks how background work is handed to threads and how its results come back through the
 * runtime's main-thread queue. Run pairs a piece of work with a handler for its outcome, while
 * Post takes work that returns its own completion. Completions run when a frame is stepped, so the
 * tests step frames to receive results and hold back from stepping to keep one queued. A blocker
 * occupies a worker to make cancelling and shutting down happen at a known moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"

namespace vitrina::engine {
namespace {

// Steps frames until `done` holds or about ten seconds pass.
template <typename Done>
bool StepUntil(Runtime& runtime, Done done) {
  // The condition is tested before each step, so one that already holds costs no frame. The limit
  // is 2000 rounds of 5 ms.
  for (int i = 0; i < 2000 && !done(); ++i) {
    runtime.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Keeps a worker busy from Hold() until Release().
class Blocker {
 public:
  // A promise takes its value once, so one Blocker serves a single Hold and a single Release.
  // Release may come before the wait begins, as the future keeps the value.
  void Hold() {
    started_.set_value();
    release_.get_future().wait();
  }
  // The work holds a pointer to this object, which must outlive it. The empty completion leaves
  // nothing to deliver.
  WorkerPool::Work Work() {
    return [this] {
      Hold();
      return WorkerPool::Completion();
    };
  }
  void AwaitStart() { started_.get_future().wait(); }
  void Release() { release_.set_value(); }

 private:
  std::promise<void> started_;
  std::promise<void> release_;
};

TEST(WorkerPoolTest, ResultsRunOnTheUiThreadInAFrameNeverInsidePost) {
  Runtime runtime;
  WorkerPool& pool = WorkerPool::Of(runtime);
  EXPECT_EQ(&pool, &WorkerPool::Of(runtime));
  EXPECT_GE(pool.threadCount(), 1u);

  const std::thread::id ui = std::this_thread::get_id();
  std::vector<int> results;
  // Atomic because several workers may add to it at once; the other results are touched on the
  // stepping thread.
  std::atomic<int> off_ui_thread{0};
  bool ran_in_frame = true;
  for (int i = 0; i < 8; ++i) {
    pool.Run(
        [i, ui, &off_ui_thread] {
          if (std::this_thread::get_id() != ui) ++off_ui_thread;
          return i * i;
        },
        [&](WorkOutcome<int> outcome) {
          EXPECT_EQ(std::this_thread::get_id(), ui);
          ran_in_frame = ran_in_frame && runtime.InFrame();
          results.push_back(outcome.get());
        });
  }
  // Gives the workers time to finish, so that a result delivered outside a frame would show up in
  // the next check.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(results.empty());  // nothing is delivered outside the frame loop
  ASSERT_TRUE(StepUntil(runtime, [&] { return results.size() == 8; }));
  EXPECT_EQ(off_ui_thread.load(), 8);
  EXPECT_TRUE(ran_in_frame);
  // Workers can end in a different order from the one the tasks were given in.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<int>{0, 1, 4, 9, 16, 25, 36, 49}));
  EXPECT_EQ(pool.pendingCount(), 0u);
}

TEST(WorkerPoolTest, CancellingBeforeTheStartRunsNothingAndAfterItDropsTheResult) {
  Runtime runtime;
  // With a single worker held by the blocker, the tasks behind it cannot start before they are
  // cancelled.
  WorkerPool pool(runtime.mainThread(), 1);
  Blocker blocker;
  bool running_done = false;
  const WorkerPool::TaskId running = pool.Run(
      [&blocker] {
        blocker.Hold();
        return 1;
      },
      [&](WorkOutcome<int>) { running_done = true; });
  // Without this wait the first task might still be queued, and Cancel would then return true for
  // it.
  blocker.AwaitStart();
  std::atomic<bool> queued_ran{false};
  bool queued_done = false;
  const WorkerPool::TaskId queued = pool.Run([&queued_ran] { queued_ran = true; }, [&](WorkOutcome<void>) { queued_done = true; });
  bool kept_done = false;
  pool.Run([] { return 2; }, [&](WorkOutcome<int> outcome) { kept_done = outcome.get() == 2; });

  // True means the work will not run at all. False covers the other cases, including a started
  // task whose result is nevertheless dropped.
  EXPECT_TRUE(pool.Cancel(queued));
  EXPECT_FALSE(pool.Cancel(queued));   // already cancelled
  EXPECT_FALSE(pool.Cancel(running));  // started: it finishes, its result is dropped
  EXPECT_FALSE(pool.Cancel(12345));    // unknown
  blocker.Release();
  ASSERT_TRUE(StepUntil(runtime, [&] { return kept_done; }));

  // Ended, its completion waiting in the queue: cancelling drops it as well.
  bool ended_done = false;
  const WorkerPool::TaskId ended = pool.Run([] { return 3; }, [&](WorkOutcome<int>) { ended_done = true; });
  // Waits without stepping a frame, so the completion stays in the queue where Cancel has to catch
  // it.
  for (int i = 0; i < 2000 && runtime.mainThread().Pending() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(runtime.mainThread().Pending(), 1u);
  EXPECT_FALSE(pool.Cancel(ended));

  // Frames run here so that a completion that had escaped cancelling would be called and noticed.
  runtime.StepFrames(2);
  EXPECT_FALSE(running_done);
  EXPECT_FALSE(queued_ran);
  EXPECT_FALSE(queued_done);
  EXPECT_FALSE(ended_done);
  EXPECT_EQ(pool.pendingCount(), 0u);
}

TEST(WorkerPoolTest, AnExceptionOfTheWorkReachesItsCompletionOrTheLog) {
  Runtime runtime;
  WorkerPool pool(runtime.mainThread(), 2);
  LogCapture log;
  std::string caught;
  // The exception is kept in the outcome and thrown again by get(), on the stepping thread and
  // inside the handler.
  pool.Run([]() -> int { throw std::runtime_error("bad picture"); },
           [&](WorkOutcome<int> outcome) {
             try {
               outcome.get();
             } catch (const std::runtime_error& failure) {
               caught = failure.what();
             }
           });
  // Post has no outcome to carry a failure, so this one ends in the log.
  pool.Post([]() -> WorkerPool::Completion { throw std::runtime_error("no reply"); });
  // The picture handler's text is read straight after this, so the wait relies on a task counting
  // as pending until its completion has run.
  ASSERT_TRUE(StepUntil(runtime, [&] { return pool.pendingCount() == 0; }));
  EXPECT_EQ(caught, "bad picture");
  EXPECT_TRUE(log.Contains("WorkerPool: a task failed: no reply", LogLevel::Error));
}

TEST(WorkerPoolTest, GoingAwayJoinsTheWorkersAndDropsWhatIsLeft) {
  {
    Runtime runtime;
    auto pool = std::make_unique<WorkerPool>(runtime.mainThread(), 1);
    Blocker blocker;
    bool held_done = false;
    pool->Run([&blocker] { blocker.Hold(); }, [&](WorkOutcome<void>) { held_done = true; });
    blocker.AwaitStart();
    std::atomic<bool> later_ran{false};
    // Queued behind the held task on the one worker; a pool that is going away drops it without
    // running it.
    pool->Post([&later_ran] {
      later_ran = true;
      return WorkerPool::Completion();
    });
    // Must be started before the pool is reset: the destructor waits for the held task, and this
    // thread would otherwise never get to release it.
    std::thread release([&blocker] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the destructor is waiting by then
      blocker.Release();
    });
    // Reset by hand because the blocker and the flags were declared after the pool and would be
    // destroyed before it at the end of the block.
    pool.reset();  // waits for the held task, whose completion reaches the queue meanwhile
    release.join();
    EXPECT_FALSE(later_ran);
    EXPECT_EQ(runtime.mainThread().Pending(), 1u);
    runtime.StepFrames(2);  // the queued completion finds the pool gone and does nothing
    EXPECT_FALSE(held_done);
  }
  // The runtime's own pool goes with the runtime, with a task still running.
  auto runtime = std::make_unique<Runtime>();
  Blocker last;
  WorkerPool::Of(*runtime).Post(last.Work());
  last.AwaitStart();
  std::thread late([&last] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    last.Release();
  });
  // Has to happen while the blocker still exists, since the running task uses it.
  runtime.reset();
  late.join();
  EXPECT_EQ(Runtime::Current(), nullptr);
}

}  // namespace
}  // namespace vitrina::engine
