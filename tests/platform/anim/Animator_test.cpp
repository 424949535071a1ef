/*
 * Steps animators with fixed frame times and checks their states, blended poses and exit
 * notifications. Parameters set on an animator are acted on in the animation phase of the next
 * step, and that first step only starts a timed transition; the following ones advance it. Play,
 * by contrast, changes state and pose within the call and leaves just the exit notice for the next
 * animation phase. A shared journal records exits as text, so one list shows both which states
 * were left and in what order across animators.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/anim/Pose.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina::anim {
namespace {

// At this length a transition of 0.25 s takes 15 frames and one of 0.1 s takes 6, after the frame
// that starts it.
constexpr float kFrame = 1.0f / 60.0f;

// Writes "element:state" for every exit it is told about, then runs `then` if set.
class ExitJournal : public StateBehaviour {
 public:
  // The journal keeps a reference and not a copy, so the list must outlive it.
  explicit ExitJournal(std::vector<std::string>& lines) : lines_(lines) {}
  void OnStateExit(Animator& animator, const StateInfo& state, int layer) override {
    StateBehaviour::OnStateExit(animator, state, layer);
    // One journal serves several animators, hence the element's name in front: leaving Hide on
    // "page" gives "page:Hide".
    lines_.push_back(animator.element().name() + ":" + state.name);
    if (then) then(animator, state);
  }
  std::function<void(Animator&, const StateInfo&)> then;

 private:
  std::vector<std::string>& lines_;
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Loads a screen with one root element per name, each carrying an Animator of `controller`.
  void Load(const std::shared_ptr<const Controller>& controller, const std::vector<std::string>& names) {
    // All the elements share one controller, while parameters and current state belong to each
    // animator. The pointers collected here don't own the components.
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& root = s.CreateRoot("root");
      for (const std::string& name : names) animators.push_back(&root.CreateChild(name).AddComponent<Animator>(controller));
    });
  }

  engine::Runtime runtime;
  // Declared before the journal, whose initialiser binds a reference to this list.
  std::vector<std::string> exits;
  std::shared_ptr<ExitJournal> journal = std::make_shared<ExitJournal>(exits);
  std::vector<Animator*> animators;
};

TEST_F(AnimatorTest, ATransitionBlendsForItsDurationAndLeavesItsSourceAtTheEnd) {
  Load(SectionController::Fade(journal, 0.25f), {"page"});
  Animator& page = *animators[0];
  runtime.Step(kFrame);
  EXPECT_EQ(page.CurrentStateName(), "Hide");
  EXPECT_FLOAT_EQ(page.element().opacity(), 0);

  page.SetBool("show", true);
  runtime.Step(kFrame);  // the transition starts in this frame's animation phase
  EXPECT_TRUE(page.IsInTransition(0));
  EXPECT_EQ(page.GetNextStateInfo(0).name, "Show");
  // The starting frame adds no progress, so after 6 more the blend stands at 6/15, or 0.4. After
  // 14 it is still under way, and the 15th ends it.
  runtime.StepFrames(6, kFrame);
  EXPECT_NEAR(page.element().opacity(), 6.0f / 15.0f, 1e-4);
  runtime.StepFrames(8, kFrame);  // 14 of 15 frames
  EXPECT_TRUE(page.IsInTransition(0));
  EXPECT_TRUE(exits.empty());
  runtime.Step(kFrame);
  EXPECT_FALSE(page.IsInTransition(0));
  EXPECT_EQ(page.CurrentStateName(), "Show");
  EXPECT_FLOAT_EQ(page.element().opacity(), 1);
  // The source state is reported as left when the blend ends, not when it starts: the list was
  // still empty one frame ago.
  EXPECT_EQ(exits, (std::vector<std::string>{"page:Hide"}));
}

TEST_F(AnimatorTest, SpeedScalesTheTransitionAndZeroFreezesIt) {
  Load(SectionController::Fade(journal, 0.25f), {"page"});
  Animator& page = *animators[0];
  page.SetSpeed(2);
  page.SetBool("show", true);
  runtime.Step(kFrame);
  // Double speed cuts 0.25 s to 0.125 s, which is 7.5 frames. After 7 the transition is still
  // running, and the eighth carries it past the end.
  runtime.StepFrames(7, kFrame);  // 7 of 7.5 frames at double speed
  EXPECT_TRUE(page.IsInTransition(0));
  runtime.Step(kFrame);
  EXPECT_EQ(page.CurrentStateName(), "Show");

  // At speed 0 the transition still starts, since that takes no time, but it never advances. Its
  // weight stays 0 and the opacity stays at the value of Show.
  page.SetSpeed(0);
  page.SetBool("show", false);
  runtime.StepFrames(60, kFrame);
  EXPECT_TRUE(page.IsInTransition(0));
  EXPECT_FLOAT_EQ(page.element().opacity(), 1);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesIt) {
  ControllerBuilder b;
  b.AddTrigger("jump");
  b.AddState("Idle");
  b.AddState("Jump").Length(0.5f).WithBehaviour(journal);
  // Neither transition has a duration, so each completes in the step in which it fires.
  // ExitTime(1) lets Jump go once its full length of 0.5 s has played.
  b.AddTransition("Idle", "Jump").IfTrigger("jump");
  b.AddTransition("Jump", "Idle").ExitTime(1);
  Load(b.Build(), {"hero"});
  Animator& hero = *animators[0];

  hero.SetTrigger("jump");
  runtime.Step(0.1f);
  EXPECT_EQ(hero.CurrentStateName(), "Jump");
  EXPECT_FALSE(hero.GetBool("jump"));  // consumed

  hero.SetTrigger("jump");  // Jump has no transition that tests it: it waits
  runtime.StepFrames(3, 0.1f);
  EXPECT_EQ(hero.CurrentStateName(), "Jump");
  EXPECT_TRUE(hero.GetBool("jump"));
  runtime.StepFrames(2, 0.1f);  // 0.5 s in Jump: back to Idle
  EXPECT_EQ(hero.CurrentStateName(), "Idle");
  // The trigger has waited through Jump and is still set on arrival in Idle. The return used up
  // this step's transition, so the next step is the one that consumes it.
  EXPECT_TRUE(hero.GetBool("jump"));
  runtime.Step(0.1f);
  EXPECT_EQ(hero.CurrentStateName(), "Jump");
  EXPECT_FALSE(hero.GetBool("jump"));

  // A trigger withdrawn before the next step leaves no trace. The 0.6 s stepped here outlast the
  // second Jump, and the hero then stays in Idle.
  hero.SetTrigger("jump");
  hero.ResetTrigger("jump");
  runtime.StepFrames(6, 0.1f);
  EXPECT_EQ(hero.CurrentStateName(), "Idle");
  EXPECT_EQ(exits, (std::vector<std::string>{"hero:Jump", "hero:Jump"}));
}

TEST_F(AnimatorTest, IntAndBoolConditionsDecideWhetherATransitionFires) {
  struct Case {
    const char* name;
    std::function<void(ControllerBuilder::TransitionBuilder&)> condition;
    int state;
    bool fires;
  };
  // Each comparison is tried at its boundary: greater and less are strict, so a value of 2 against
  // 2 doesn't fire. In the last case 1 < 5 holds, but "on" was never set and is false, which shows
  // that all the conditions must be met.
  const std::vector<Case> cases = {
      {"equals, equal", [](auto& t) { t.IfIntEquals("state", 2); }, 2, true},
      {"equals, other", [](auto& t) { t.IfIntEquals("state", 2); }, 3, false},
      {"greater, above", [](auto& t) { t.IfIntGreater("state", 2); }, 3, true},
      {"greater, equal", [](auto& t) { t.IfIntGreater("state", 2); }, 2, false},
      {"less, below", [](auto& t) { t.IfIntLess("state", 2); }, 1, true},
      {"less, equal", [](auto& t) { t.IfIntLess("state", 2); }, 2, false},
      {"all conditions, one fails", [](auto& t) { t.IfIntLess("state", 5).IfBool("on", true); }, 1, false},
  };
  for (const Case& c : cases) {
    ControllerBuilder b;
    b.AddInt("state").AddBool("on");
    b.AddState("A");
    b.AddState("B");
    c.condition(b.AddTransition("A", "B"));
    engine::Element& e = runtime.screen().CreateRoot(c.name);
    Animator& animator = e.AddComponent<Animator>(b.Build());
    animator.SetInteger("state", c.state);
    // The transition has no duration, so a single step settles whether it fires and also completes
    // it.
    runtime.Step(kFrame);
    EXPECT_EQ(animator.CurrentStateName() == "B", c.fires) << c.name;
  }
}

TEST_F(AnimatorTest, PlayShowsThePoseAtOnceAndReportsTheStateItLeavesInTheNextAnimationPhase) {
  // The hidden pose lies 720 to the side and the shown pose at 0, so the x offset tells which pose
  // is applied.
  Load(SectionController::Slide({720, 0}, journal, 0.25f), {"page"});
  Animator& page = *animators[0];
  runtime.Step(kFrame);
  EXPECT_FLOAT_EQ(page.element().offset().x, 720);

  // The arguments are the state, the layer and the normalised time; 1 goes straight to the end of
  // the state.
  page.Play("Show", 0, 1);
  EXPECT_FLOAT_EQ(page.element().offset().x, 0);  // no frame needed
  EXPECT_EQ(page.CurrentStateName(), "Show");
  EXPECT_FLOAT_EQ(page.CurrentNormalizedTime(), 1);
  // The exit is held back even though the state has already changed, so code that calls Play isn't
  // interrupted by behaviours.
  EXPECT_TRUE(exits.empty());
  runtime.Step(kFrame);
  EXPECT_EQ(exits, (std::vector<std::string>{"page:Hide"}));

  // Giving a time for the current state rewinds it to 0.5, and leaving the time out keeps it
  // there. Neither call leaves the state, so the journal stays at one entry.
  page.Play("Show", 0, 0.5f);  // the state already current: only its time moves
  EXPECT_FLOAT_EQ(page.CurrentNormalizedTime(), 0.5f);
  page.Play("Show");  // already playing: continues where it is
  EXPECT_FLOAT_EQ(page.CurrentNormalizedTime(), 0.5f);
  runtime.Step(kFrame);
  EXPECT_EQ(exits.size(), 1u);
}

TEST_F(AnimatorTest, PlayDuringATransitionLeavesItsSourceOnlyWhenItPlaysAnotherState) {
  struct Case {
    const char* played;
    std::vector<std::string> exits;
    float offset;
  };
  const std::vector<Case> cases = {
      {"Show", {"page:Hide"}, 0},  // the destination: the transition is over at once
      {"Hide", {}, 720},           // back to the source: nothing was left
  };
  for (const Case& c : cases) {
    exits.clear();
    engine::Element& e = runtime.screen().CreateRoot("page");
    Animator& page = e.AddComponent<Animator>(SectionController::Slide({720, 0}, journal, 0.25f));
    page.SetBool("show", true);
    // One frame starts the transition and four advance it, so the page is 4/15 of the way and the
    // offset lies strictly between the two expected values.
    runtime.StepFrames(5, kFrame);
    ASSERT_TRUE(page.IsInTransition(0));
    // Either call ends the transition at once. Playing Show abandons the source for good and owes
    // one exit, whereas playing Hide returns to a state that was never reported as left.
    page.Play(c.played, 0, 1);
    EXPECT_FALSE(page.IsInTransition(0)) << c.played;
    EXPECT_FLOAT_EQ(e.offset().x, c.offset) << c.played;
    runtime.Step(kFrame);
    EXPECT_EQ(exits, c.exits) << c.played;
    // Each case gets a new element of the same name. Clearing the list at the top of the loop
    // drops anything that this last step may add.
    runtime.screen().Destroy(e);
    runtime.Step(kFrame);
  }
}

TEST_F(AnimatorTest, BehavioursMayChangeParametersAndPlayStatesFromInsideANotification) {
  Load(SectionController::Slide({720, 0}, journal, 0.25f), {"a", "b"});
  Animator& a = *animators[0];
  Animator& b = *animators[1];
  b.SetBool("show", true);
  // Playing b into Show owes an exit from Hide. The step below delivers it, and the clear removes
  // it, so that only later exits are compared.
  b.Play("Show", 0, 1);
  runtime.Step(kFrame);
  exits.clear();
  journal->then = [&](Animator& animator, const StateInfo& state) {
    // The test for a's Hide limits the reaction to one notification. Without it the exits of b and
    // a that follow from these calls would run it again.
    if (&animator == &a && state.IsName("Hide")) {
      a.SetBool("show", false);  // send it straight back
      b.SetBool("show", false);  // and hide the other one at once
      b.Play("Hide", 0, 1);
    }
  };
  a.SetBool("show", true);
  // One frame to start and 15 to blend: a's exit comes in the last of the 16, and b's, queued by
  // Play during that notification, follows it.
  runtime.StepFrames(16, kFrame);
  // b's exit, caused inside a's notification, comes in the same phase.
  EXPECT_EQ(exits, (std::vector<std::string>{"a:Hide", "b:Show"}));
  EXPECT_FLOAT_EQ(b.element().offset().x, 720);
  // The parameter turned back during the notification starts the reverse transition in the next
  // frame, which again needs 1 + 15 frames.
  runtime.StepFrames(16, kFrame);
  EXPECT_EQ(a.CurrentStateName(), "Hide");
  EXPECT_EQ(exits, (std::vector<std::string>{"a:Hide", "b:Show", "a:Show"}));
}

TEST_F(AnimatorTest, OnlyActiveEnabledAnimatorsAdvanceAndExitsComeInTreeOrder) {
  Load(SectionController::Fade(journal, 0.1f), {"first", "second", "hidden"});
  Animator& hidden = *animators[2];
  hidden.element().SetActive(false);
  for (Animator* animator : animators) animator->SetBool("show", true);
  // The order is now second, hidden, first. Both visible animators finish in the same frame, so
  // their exits show that the tree order counts and not the order of creation.
  animators[0]->element().SetAsLastSibling();
  runtime.StepFrames(10, kFrame);
  EXPECT_EQ(exits, (std::vector<std::string>{"second:Hide", "first:Hide"}));
  EXPECT_EQ(hidden.CurrentStateName(), "Hide");

  // A disabled animator accepts the new parameter but doesn't act on it, so it is still in Show
  // long after the 6 frames of a fade.
  animators[1]->SetEnabled(false);
  animators[1]->SetBool("show", false);
  runtime.StepFrames(10, kFrame);
  EXPECT_EQ(animators[1]->CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, IsInitializedOnceTheElementHasBeenActive) {
  engine::Element* e = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    e = &s.CreateRoot("later");
    // The element is switched off before the animator is added, so the component hasn't yet been
    // on an active element.
    e->SetActive(false);
    animators.push_back(&e->AddComponent<Animator>(SectionController::Fade(nullptr)));
  });
  EXPECT_FALSE(animators[0]->IsInitialized());
  // Activation initialises the animator within the call, without a frame, and switching the
  // element off again doesn't undo that.
  e->SetActive(true);
  EXPECT_TRUE(animators[0]->IsInitialized());
  e->SetActive(false);
  EXPECT_TRUE(animators[0]->IsInitialized());
}

TEST_F(AnimatorTest, ClipsSampleCurvesOverNormalisedTimeHoldingOrLooping) {
  struct Case {
    bool loop;
    float seconds;
    float scale;
  };
  for (const Case& c : {Case{false, 0.5f, 5}, Case{false, 1.5f, 10}, Case{true, 1.5f, 5}}) {
    ControllerBuilder b;
    Clip grow;
    // The curve rises from 0 to 10 over normalised time, and the state lasts 1 s. At 0.5 s the
    // scale is 5. At 1.5 s a state that doesn't loop holds the end value of 10, while a looping
    // one wraps to 0.5 and gives 5 again.
    grow.Set(Property::Scale, Curve{{0, 0}, {1, 10}});
    b.AddState("Grow").Length(1).Loop(c.loop).WithClip(grow);
    engine::Element& e = runtime.screen().CreateRoot("grow");
    e.AddComponent<Animator>(b.Build());
    runtime.Step(c.seconds);
    EXPECT_NEAR(e.scale(), c.scale, 1e-4) << "loop " << c.loop << " after " << c.seconds;
  }
}

TEST_F(AnimatorTest, ABlendKeepsAnAppearingChildActiveAndMovesBetweenPoses) {
  ControllerBuilder b;
  b.AddBool("open");
  Clip closed;
  // The path is relative to the animator's element; a property set without one applies to that
  // element itself. Active is stored as a curve too, with 0 for off and 1 for on.
  closed.Set(Property::OffsetX, Curve::Constant(0)).Set(Property::Active, Curve::Constant(0), "panel/cover");
  Clip open;
  open.Set(Property::OffsetX, Curve::Constant(100)).Set(Property::Active, Curve::Constant(1), "panel/cover");
  b.AddState("Closed").WithClip(closed);
  b.AddState("Open").WithClip(open);
  b.AddTransition("Closed", "Open").IfBool("open", true).Duration(0.5f);
  b.AddTransition("Open", "Closed").IfBool("open", false).Duration(0.5f);
  engine::Element* cover = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& drawer = s.CreateRoot("drawer");
    cover = &drawer.CreateChild("panel").CreateChild("cover");
    animators.push_back(&drawer.AddComponent<Animator>(b.Build()));
  });
  // The first state's pose is applied during loading, before any frame is stepped.
  EXPECT_FALSE(cover->activeSelf());
  animators[0]->SetBool("open", true);
  // This step starts the transition and its 0.1 s don't count towards the blend. The next 0.25 s
  // are half of the 0.5 s duration, so the offset is halfway from 0 to 100.
  runtime.Step(0.1f);
  runtime.Step(0.25f);
  EXPECT_NEAR(animators[0]->element().offset().x, 50, 1e-3);
  EXPECT_TRUE(cover->activeSelf());
  runtime.Step(0.25f);
  animators[0]->SetBool("open", false);
  runtime.Step(0.1f);
  runtime.Step(0.25f);
  EXPECT_TRUE(cover->activeSelf());  // still fading out
  runtime.Step(0.25f);
  EXPECT_FALSE(cover->activeSelf());
}

TEST_F(AnimatorTest, MisusedNamesAreLoggedAndIgnored) {
  Load(SectionController::Fade(nullptr), {"page"});
  Animator& page = *animators[0];
  // The capture starts after loading, so it holds only what the three calls below log.
  engine::LogCapture log;
  // The parameter exists but is a bool. A mismatch of type is treated like an unknown name, and
  // the value stays false.
  page.SetInteger("show", 3);
  page.SetTrigger("missing");
  page.Play("Nowhere");
  EXPECT_FALSE(page.GetBool("show"));
  EXPECT_EQ(page.CurrentStateName(), "Hide");
  EXPECT_TRUE(log.Contains("no int parameter \"show\"", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("no trigger parameter \"missing\"", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("no state \"Nowhere\" on any layer", engine::LogLevel::Error));
}

TEST(PoseTest, RotationBlendsLikeTheOtherPropertiesAndReachesTheNamedChild) {
  engine::Runtime runtime;
  engine::Element* root = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    root = &s.CreateRoot("carousel");
    root->CreateChild("card");
  });
  Pose from;
  from.Set("card", Property::Rotation, 30);
  Pose to;
  to.Set("card", Property::Rotation, 90);
  // The pose is used directly, without an animator. Halfway between 30 and 90 is 60, and since the
  // values are stored under "card", the root keeps its rotation of 0.
  Pose::Blend(from, to, 0.5f).ApplyTo(*root);
  EXPECT_FLOAT_EQ(root->FindChild("card")->rotation(), 60);
  EXPECT_FLOAT_EQ(root->rotation(), 0);
}

}  // namespace
}  // namespace vitrina::anim
