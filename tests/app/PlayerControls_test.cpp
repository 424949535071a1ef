/*
 * Drives the player controls' state machine on its own, with bare elements in place of the real
 * screen and time advanced by hand. Tests set the machine's parameters, step some frames, then
 * read which controls are active and how opaque the pause button is. A parameter's effect is read
 * only after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerAnimations.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "player/VideoState.h"

namespace vitrina {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Shown() reports names in this order, so expected lists must follow it: "RetryButton" before
// "ErrorMessage".
const std::vector<std::string> kControls = {"Spinner", "PlayButton", "PauseButton", "ReplayButton", "RetryButton", "ErrorMessage"};

// The player area's machine over its centre controls, on a manual clock.
class PlayerControlsTest : public ::testing::Test {
 protected:
  PlayerControlsTest() {
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& area = s.CreateRoot("PlayerArea");
      area.SetRect({0, 0, 360, 202});
      engine::Element& centre = area.CreateChild("Centre");
      centre.SetRect({148, 69, 64, 64});
      for (const std::string& name : kControls) centre.CreateChild(name).SetRect({0, 0, 64, 64});
      machine = &area.AddComponent<anim::Animator>(animations::PlayerControls());
    });
    Step(1);
  }
  // Adding a half rounds to the nearest whole frame, where a bare cast could lose one to float
  // error: 2.8 seconds is 168 frames and 0.1 is 6.
  void Step(float seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  void SetState(VideoState state) { machine->SetInteger("state", static_cast<int>(state)); }
  // The names of the active centre controls.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const std::string& name : kControls) {
      if (runtime.screen().FindElement("PlayerArea")->FindChild("Centre")->FindChild(name)->activeSelf()) shown.push_back(name);
    }
    return shown;
  }
  float PauseOpacity() {
    return runtime.screen().FindElement("PlayerArea")->FindChild("Centre")->FindChild("PauseButton")->opacity();
  }

  engine::Runtime runtime;
  // Set while the screen loads and owned by the element it was added to; it is null until then.
  anim::Animator* machine = nullptr;
};

TEST_F(PlayerControlsTest, EachPlaybackStateShowsItsOneCentreControl) {
  const struct {
    VideoState state;
    std::vector<std::string> shown;
  } cases[] = {
      {VideoState::Loading, {"Spinner"}},        {VideoState::Perpared, {"PlayButton"}}, {VideoState::Playing, {"PauseButton"}},
      {VideoState::Paused, {"PlayButton"}},      {VideoState::Ended, {"ReplayButton"}},  {VideoState::Error, {"RetryButton", "ErrorMessage"}},
      {VideoState::Loading, {"Spinner"}},
  };
  // The cases share one machine with no reset, so each also tests leaving the state before it. The
  // closing Loading case checks that an error can be left.
  for (const auto& c : cases) {
    SetState(c.state);
    Step(0.1f);
    EXPECT_EQ(Shown(), c.shown) << static_cast<int>(c.state);
  }
}

TEST_F(PlayerControlsTest, WhilePlayingThePauseButtonFadesAfterThreeSecondsAndATapBringsItBack) {
  SetState(VideoState::Playing);
  Step(2.8f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"PauseButton"});
  EXPECT_FLOAT_EQ(PauseOpacity(), 1);
  // This makes 3.8 seconds of playing, past the three-second hold and the fade after it.
  Step(1);
  EXPECT_TRUE(Shown().empty());

  machine->SetTrigger("showControls");
  Step(0.1f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"PauseButton"});
  EXPECT_FLOAT_EQ(PauseOpacity(), 1);

  // Kept up while forced; it fades once released.
  machine->SetBool("forceShowControls", true);
  // Longer than the 3.8 seconds that hid the button before, so only the flag can be keeping it up.
  Step(5);
  EXPECT_EQ(Shown(), std::vector<std::string>{"PauseButton"});
  machine->SetBool("forceShowControls", false);
  // One second is enough here: the release doesn't start a new three-second hold.
  Step(1);
  EXPECT_TRUE(Shown().empty());

  // Pausing shows play at once, whatever the fade was doing.
  SetState(VideoState::Paused);
  Step(0.1f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"PlayButton"});
}

}  // namespace
}  // namespace vitrina
