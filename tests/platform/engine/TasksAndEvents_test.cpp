/*
 * Checks when deferred work runs: tasks that a component starts and that return a wait, event
 * handlers, and completions posted from another thread. A task is a function called again each
 * time its wait is over, until it returns Done, so the tests keep flags outside or inside the
 * lambda to tell the first call from later ones. Time moves just through Step, which makes the
 * moments exact. Tasks depend on their host being enabled, and events need no runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina::engine {
namespace {

// Adds no behaviour; it is there to own the tasks.
class Host : public Component {};

class TasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.screen().Load([this](Screen& s) { host = &s.CreateRoot("host").AddComponent<Host>(); });
  }
  Runtime runtime;
  Host* host = nullptr;
};

TEST_F(TasksTest, WaitsResumeAtTheirMomentAndNeverSynchronously) {
  std::vector<std::string> order;
  struct Case {
    std::string name;
    Wait wait;
  };
  for (const Case& c : {Case{"frame", Wait::NextFrame()}, Case{"end", Wait::EndOfFrame()}, Case{"half", Wait::Seconds(0.5)}}) {
    // The init capture gives each task its own flag. StartTask makes the first call at once, which
    // returns the wait, and the name is recorded on the second call.
    host->StartTask([&order, c, waited = false]() mutable {
      if (!waited) {
        waited = true;
        return c.wait;
      }
      order.push_back(c.name);
      return Wait::Done();
    });
  }
  EXPECT_TRUE(order.empty());
  runtime.Step(0.1f);  // frame 1: one frame later, then the end of frame 1
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "end"}));
  // Together with the first frame this makes 4 * 0.1 = 0.4 s, still short of the 0.5 s wait; the
  // step after it reaches it.
  for (int i = 0; i < 3; ++i) runtime.Step(0.1f);
  EXPECT_EQ(order.size(), 2u);  // 0.4 s of scaled time
  runtime.Step(0.1f);
  EXPECT_EQ(order.back(), "half");
}

TEST_F(TasksTest, SecondsAreScaledTime) {
  runtime.time().SetTimeScale(0.5f);
  bool waited = false;
  bool called = false;
  host->StartTask([&] {
    if (!waited) {
      waited = true;
      return Wait::Seconds(1);
    }
    called = true;
    return Wait::Done();
  });
  // Each 0.5 s step counts as 0.25 s at half scale: three give 0.75, and the fourth completes the
  // full second.
  runtime.StepFrames(3, 0.5f);  // 0.75 scaled seconds
  EXPECT_FALSE(called);
  runtime.Step(0.5f);
  EXPECT_TRUE(called);
}

TEST_F(TasksTest, EndOfFrameFromInsideAFrameRunsInThatFrame) {
  std::vector<long long> frames;
  host->StartTask([&] {
    if (frames.empty()) {
      frames.push_back(runtime.time().frameCount());
      return Wait::NextFrame();
    }
    frames.push_back(runtime.time().frameCount());
    // Asked for while frame 1 is running, so the end of that same frame answers it.
    if (frames.size() == 2) return Wait::EndOfFrame();
    return Wait::Done();
  });
  runtime.Step();
  // The 0 shows that the first call came from StartTask itself, before a frame had been stepped.
  EXPECT_EQ(frames, (std::vector<long long>{0, 1, 1}));
}

TEST_F(TasksTest, TasksOfADisabledOrDestroyedHostEndWithoutCallingBack) {
  // The disabled round goes first, since a destroyed host could not be used for another one.
  for (bool destroy : {false, true}) {
    int calls = 0;
    bool waited = false;
    host->StartTask([&] {
      if (!waited) {
        waited = true;
        return Wait::NextFrame();
      }
      ++calls;
      return Wait::Done();
    });
    if (destroy) {
      runtime.screen().Destroy(host->element());
    } else {
      host->SetEnabled(false);
    }
    runtime.StepFrames(2);
    EXPECT_EQ(calls, 0) << (destroy ? "destroyed" : "disabled");
    // The second round needs an enabled host, as a disabled one would not start its task.
    if (!destroy) host->SetEnabled(true);
  }
  EXPECT_EQ(runtime.tasks().Count(), 0u);
}

TEST_F(TasksTest, ADisabledHostStartsNothing) {
  host->SetEnabled(false);
  LogCapture log;
  int calls = 0;
  // A refused start returns 0 in place of a task id and does not even make the first call.
  EXPECT_EQ(host->StartTask([&] {
    ++calls;
    return Wait::Done();
  }),
            0u);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains("cannot start", LogLevel::Error));
}

TEST(EventTest, RaisesOverASnapshotInSubscriptionOrder) {
  Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the handler that captures it by reference; by the time of the first Raise it
  // holds the real token.
  Event<int>::Token self = 0;
  self = event.Subscribe([&](int v) {
    calls.push_back("self" + std::to_string(v));
    event.Unsubscribe(self);
  });
  event.Subscribe([&](int v) { calls.push_back("other" + std::to_string(v)); });
  event.Raise(1);
  event.Raise(2);
  // Removing itself during the first Raise neither skips the next handler nor stops the current
  // round; it takes effect in the second.
  EXPECT_EQ(calls, (std::vector<std::string>{"self1", "other1", "other2"}));
}

TEST(EventTest, DoubleSubscriptionIsCalledTwiceAndRemovedOneAtATime) {
  Event<bool> event = Event<bool>::WithNoOpSubscriber();
  int owner = 0;
  int calls = 0;
  // The address of owner is the key for removal, so both subscriptions share one key and each
  // Unsubscribe takes away one of them.
  event.Subscribe([&](bool) { ++calls; }, &owner);
  event.Subscribe([&](bool) { ++calls; }, &owner);
  event.Raise(true);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(event.Unsubscribe(&owner));
  event.Raise(true);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(event.Unsubscribe(&owner));
  EXPECT_FALSE(event.Unsubscribe(&owner));
  EXPECT_EQ(event.Count(), 1u);  // the no-op subscriber stays
}

TEST(MainThreadQueueTest, CompletionsPostedFromAWorkerRunInTheNextFrameOneAtATime) {
  Runtime runtime;
  std::vector<int> seen;
  std::thread worker([&] {
    // The index is captured by value because the callbacks run after the loop has ended. They run
    // on the stepping thread, so the vector needs no lock.
    for (int i = 0; i < 3; ++i) runtime.mainThread().Post([&seen, i] { seen.push_back(i); });
  });
  // Joining first makes sure that all three posts are queued before the single Step.
  worker.join();
  EXPECT_TRUE(seen.empty());
  runtime.Step();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace vitrina::engine
