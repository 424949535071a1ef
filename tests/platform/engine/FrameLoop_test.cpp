/*
 * Steps a Runtime one frame at a time, runs it in real time, or drives a bare FramePacer, and
 * checks when frames run and what survives a failure in one. Posted completions and registered
 * systems enter through the runtime, Step or RunRealtime runs them, and the tests read the effects
 * from captured locals, the log or the pacer. Only one Runtime may exist at a time, so those built
 * in a loop live in an inner scope that ends before the next begins. Locals captured by reference
 * must outlive the runs that use them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina::engine {
namespace {

using ::testing::HasSubstr;

TEST(FrameLoopTest, ACompletionThatThrowsIsLoggedAndTheRestOfTheBatchStillRuns) {
  Runtime runtime;
  LogCapture log;
  std::vector<int> ran;
  runtime.mainThread().Post([] { throw std::runtime_error("boom"); });
  runtime.mainThread().Post([&] { ran.push_back(1); });
  // An int is not a std::exception and has no what() text, so this takes the other logging path,
  // the one that reports an unknown type.
  runtime.mainThread().Post([] { throw 7; });
  runtime.mainThread().Post([&] { ran.push_back(2); });
  runtime.Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // An assertion that stops the test, because the lines below index both entries.
  ASSERT_EQ(log.lines().size(), 2u);
  // The line names what was running: the lambda's type carries the function that posted it.
  EXPECT_THAT(log.lines()[0].text, HasSubstr("ACompletionThatThrowsIsLogged"));
  EXPECT_THAT(log.lines()[0].text, HasSubstr("threw: boom"));
  EXPECT_THAT(log.lines()[1].text, HasSubstr("unknown type"));
  // A completion that threw counts as done: it is not left in the queue to throw again in the next
  // frame.
  EXPECT_EQ(runtime.mainThread().Pending(), 0u);
}

TEST(FrameLoopTest, AFrameLeftByAnExceptionEndsSoTheNextFrameRuns) {
  Runtime runtime;
  const Runtime::SystemId failing = runtime.AddSystem(FramePhase::Animation, [] { throw std::runtime_error("bad"); });
  // Unlike a posted completion, a system that throws is not swallowed: the exception leaves Step
  // and reaches the caller.
  EXPECT_THROW(runtime.Step(), std::runtime_error);
  EXPECT_FALSE(runtime.InFrame());
  // The failing system stays registered after its throw, so without this the second Step would
  // throw too and never prove that a new frame can run.
  runtime.RemoveSystem(failing);
  int frames = 0;
  runtime.AddSystem(FramePhase::Draw, [&] { ++frames; });
  runtime.Step();
  EXPECT_EQ(frames, 1);
}

TEST(FrameLoopTest, ASecondRuntimeIsRefusedWhileOneExists) {
  Runtime runtime;
  EXPECT_THROW(Runtime(), std::logic_error);
  // The refused constructor must leave the current pointer alone, neither taking it over nor
  // clearing it as it unwinds.
  EXPECT_EQ(Runtime::Current(), &runtime);
}

// Each service notes its release, and which of the three it can still find at that moment.
template <int N>
struct Noted {
  explicit Noted(std::vector<std::string>& journal) : journal(journal) {}
  ~Noted() {
    // This runs while the Runtime is being destroyed, so Current() must still return it then; the
    // pointer is used without a check.
    Runtime* runtime = Runtime::Current();
    std::string line = std::to_string(N) + " sees";
    if (runtime->Service<Noted<1>>() != nullptr) line += " 1";
    if (runtime->Service<Noted<2>>() != nullptr) line += " 2";
    if (runtime->Service<Noted<3>>() != nullptr) line += " 3";
    journal.push_back(line);
  }
  // Written to from the destructor, so the vector must outlive the Runtime that holds the service.
  std::vector<std::string>& journal;
};

TEST(FrameLoopTest, ServicesAreReleasedInReverseOrderOfRegistration) {
  // Three different orders, so that a release order fixed by type or number could not pass by
  // chance.
  for (const std::vector<int>& order : {std::vector<int>{1, 2, 3}, std::vector<int>{3, 1, 2}, std::vector<int>{2, 3, 1}}) {
    std::vector<std::string> journal;
    {
      Runtime runtime;
      for (int n : order) {
        if (n == 1) runtime.SetService(std::make_shared<Noted<1>>(journal));
        if (n == 2) runtime.SetService(std::make_shared<Noted<2>>(journal));
        if (n == 3) runtime.SetService(std::make_shared<Noted<3>>(journal));
      }
    }
    std::vector<std::string> expected;
    for (std::size_t i = order.size(); i-- > 0;) {
      std::string line = std::to_string(order[i]) + " sees";
      // The services registered earlier are the ones still found; the one being released no longer
      // finds itself. For the order 3, 1, 2 the journal reads "2 sees 1 3", "1 sees 3", "3 sees".
      // Sorting matches the destructor, which asks in the order 1, 2, 3.
      std::vector<int> before(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i));
      std::sort(before.begin(), before.end());
      for (int n : before) line += " " + std::to_string(n);
      expected.push_back(line);
    }
    EXPECT_EQ(journal, expected);
  }
}

// Work that posts itself again from every run would spin frames back to back if the loop woke on
// every post: frames still start at most at the target rate.
TEST(FrameLoopTest, RunRealtimeStartsFramesAtMostAtTheTargetRate) {
  using Clock = std::chrono::steady_clock;
  Runtime runtime;
  runtime.screenSettings().targetFrameRate = 100;
  std::vector<Clock::time_point> starts;
  std::vector<float> deltas;
  runtime.AddSystem(FramePhase::Input, [&] {
    starts.push_back(Clock::now());
    deltas.push_back(runtime.time().deltaTime());
  });
  int runs = 0;
  // The function refers to itself by reference, so it must stay alive while the loop runs. A post
  // made during a run waits for the next frame, which gives 12 runs in 12 frames instead of an
  // endless first one.
  std::function<void()> again = [&] {
    ++runs;
    runtime.mainThread().Post(again);
  };
  runtime.mainThread().Post(again);
  const Clock::time_point before = Clock::now();
  runtime.RunRealtime(nullptr, 12);
  ASSERT_EQ(starts.size(), 12u);
  EXPECT_EQ(runs, 12) << "one run a frame";
  // The first frame has no previous start to measure from, so it gets the nominal length, 1 / 100
  // s.
  EXPECT_FLOAT_EQ(deltas[0], 0.01f);
  // Each frame's time is the time since the previous frame's start; the starts seen from inside a
  // frame may come closer when a frame was held up before its systems ran, but the 11 frame
  // lengths between the 12 starts all pass before the run returns.
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(deltas[i], 0.0099f) << i;
  // Eleven gaps of 10 ms make 110 ms; allowing 9.8 ms for each puts the bound at 107.8 ms, which
  // leaves room for timer rounding.
  EXPECT_GE(Clock::now() - before, 11 * std::chrono::microseconds(9800));

  // `stop` is asked after every frame.
  starts.clear();
  // With a count of 0 the run is ended by the stop function, here after the third frame.
  runtime.RunRealtime([&] { return starts.size() == 3; }, 0);
  EXPECT_EQ(starts.size(), 3u);
}

TEST(FrameLoopTest, ThePacerWaitsOnlyWhenNothingWasAskedForDuringTheSettleFrames) {
  using std::chrono::milliseconds;
  const milliseconds frame(16);
  FramePacer pacer;
  pacer.SetIdleStep(milliseconds(500));
  // Plays one frame against the pacer: begin, make the requests, then ask how long to wait. A
  // request counts for the frame it was made in, so it has to come after BeginFrame.
  const auto after = [&](const std::function<void()>& during) {
    pacer.BeginFrame();
    if (during) during();
    return std::chrono::duration_cast<milliseconds>(pacer.NextFrameAfter(frame));
  };
  EXPECT_EQ(after([&] { pacer.RequestNextFrame(); }), frame);
  // A request keeps the loop at full rate for kSettleFrames further frames; the frame after those
  // is the first allowed to idle.
  for (int i = 0; i < FramePacer::kSettleFrames; ++i) EXPECT_EQ(after(nullptr), frame) << "settling, frame " << i;
  EXPECT_EQ(after(nullptr), milliseconds(500)) << "nothing asked for: the idle step";
  EXPECT_EQ(after([&] {
              pacer.RequestFrameIn(0.2);
              pacer.RequestFrameIn(0.1);
            }),
            milliseconds(100))
      << "the earliest time asked for";
  EXPECT_EQ(after([&] { pacer.RequestFrameIn(0.001); }), frame) << "never sooner than a frame";
  EXPECT_EQ(after([&] { pacer.RequestFrameIn(0); }), frame) << "0: the next frame";
}

TEST(FrameLoopTest, AFrameLendsItsSpareTimeOnlyWhileNothingMovesAndNothingIsTouched) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  FramePacer pacer;
  const milliseconds frame(16);
  pacer.BeginFrame();
  // 16 ms less the 3 ms already used leaves 13, and the margin takes 1 more. With 15 ms used
  // nothing would be left, so the busy share is the floor.
  EXPECT_EQ(pacer.Share(frame, milliseconds(3), false), microseconds(12000)) << "the rest of the frame, less the margin";
  EXPECT_EQ(pacer.Share(frame, milliseconds(15), false), FramePacer::kBusyShare) << "never less than the busy share";
  EXPECT_EQ(pacer.Share(frame, milliseconds(3), true), FramePacer::kBusyShare) << "touched";
  // Motion counts for the frame that notes it and the one after, which is why two BeginFrame calls
  // are needed before the full share returns.
  pacer.NoteMotion();
  EXPECT_EQ(pacer.Share(frame, milliseconds(3), false), FramePacer::kBusyShare) << "moving in this frame";
  pacer.BeginFrame();
  EXPECT_EQ(pacer.Share(frame, milliseconds(3), false), FramePacer::kBusyShare) << "in the frame after motion";
  pacer.BeginFrame();
  EXPECT_EQ(pacer.Share(frame, milliseconds(3), false), microseconds(12000)) << "two frames after";
}

TEST(FrameLoopTest, TheRuntimeAsksForTheNextFrameWhileInputCompletionsOrFrameTasksArePending) {
  Runtime runtime;
  Element& host = runtime.screen().CreateRoot("host");
  struct Host : Component {};
  Component& component = host.AddComponent<Host>();
  struct Case {
    const char* what;
    std::function<void()> make;
    bool next;
  };
  // The rows run in order on one runtime and build on each other: "still held" relies on the Down
  // before it, and "the other one" runs what the previous row's completion posted. Reordering them
  // changes the expected values.
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a pointer sample", [&] { runtime.input().QueuePointer({PointerSample::Phase::Down, 0, {1, 1}}); }, true},
      {"a pointer still held", [] {}, true},
      {"the pointer lifted", [&] { runtime.input().QueuePointer({PointerSample::Phase::Up, 0, {1, 1}}); }, true},
      {"after the pointer", [] {}, false},
      {"a completion", [&] { runtime.mainThread().Post([] {}); }, true},
      {"a completion that posts another", [&] { runtime.mainThread().Post([&] { runtime.mainThread().Post([] {}); }); }, true},
      {"the other one", [] {}, true},
      {"a task on the next frame", [&] { component.StartTask([n = 0]() mutable { return ++n < 3 ? Wait::NextFrame() : Wait::Done(); }); }, true},
      {"a task on seconds only", [&] {
         // The task of the previous row is still asking for next frames after its single Step;
         // left running, it would hide that a wait in seconds asks for none.
         runtime.tasks().StopAll(&component);
         component.StartTask([] { return Wait::Seconds(5); });
       }, false},
  };
  for (const Case& c : cases) {
    c.make();
    runtime.Step();
    EXPECT_EQ(runtime.pacer().nextFrameRequested(), c.next) << c.what;
  }
}

// Each case leaves the loop waiting with nothing pending and a minute's idle step; only the wake
// under test can end the run before the test's deadline.
TEST(FrameLoopTest, AWaitingLoopWakesForAPostAWakeFromASignalHandlerOrADueTask) {
  using Clock = std::chrono::steady_clock;
  // Static because a signal handler is a plain function and its lambda can capture nothing; atomic
  // because it is set on the helper thread and read on the test's.
  static std::atomic<bool> signalled{false};
  struct Case {
    const char* what;
    // Returns the thread it started, if any, for the test to join.
    std::function<std::thread(Runtime&, Component&, std::atomic<bool>&)> arm;
  };
  const std::vector<Case> cases = {
      {"a post from another thread",
       [](Runtime& runtime, Component&, std::atomic<bool>& done) {
         return std::thread([&runtime, &done] {
           // The delay lets the loop reach its long wait first, so that the post has to wake it.
           std::this_thread::sleep_for(std::chrono::milliseconds(300));
           runtime.mainThread().Post([&done] { done = true; });
         });
       }},
      {"a signal handler",
       [](Runtime&, Component&, std::atomic<bool>& done) {
         signalled = false;
         std::signal(SIGUSR1, [](int) {
           signalled = true;
           LoopWaker::WakeCurrent();
         });
         return std::thread([&done] {
           std::this_thread::sleep_for(std::chrono::milliseconds(300));
           // Set before the signal: a loop woken earlier could find it still false and go back to
           // waiting for up to a minute.
           done = true;  // read by the stop test once the loop runs a frame
           std::raise(SIGUSR1);
         });
       }},
      {"a task's seconds", [](Runtime&, Component& host, std::atomic<bool>& done) {
         // The first run returns a wait of 0.5 s; the second, once that has passed, sets done and
         // finishes. The loop must therefore wake by itself when the task falls due.
         host.StartTask([&done, waited = false]() mutable {
           if (waited) done = true;
           waited = true;
           return waited && !done ? Wait::Seconds(0.5) : Wait::Done();
         });
         // An empty thread is not joinable, hence the check before the join below.
         return std::thread();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime runtime;
    runtime.pacer().SetIdleStep(std::chrono::seconds(60));
    struct Host : Component {};
    Component& host = runtime.screen().CreateRoot("host").AddComponent<Host>();
    std::atomic<bool> done{false};
    std::thread waker = c.arm(runtime, host, done);
    const auto started = Clock::now();
    runtime.RunRealtime([&] { return done.load(); }, 0);
    // Half the idle step: a loop that woke only when its 60 s were over would fail here rather
    // than pass late.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
    // The thread holds references to the runtime and the flag, so it must finish before this
    // iteration destroys them.
    if (waker.joinable()) waker.join();
  }
  std::signal(SIGUSR1, SIG_DFL);
  EXPECT_TRUE(signalled);
}

}  // namespace
}  // namespace vitrina::engine
