#include "PlayerAnimations.h"

#include <string>
#include <vector>

#include "platform/anim/ControllerBuilder.h"
#include "player/VideoPlayerController.h"
#include "player/VideoState.h"

namespace vitrina::animations {

namespace {

using anim::Clip;
using anim::ControllerBuilder;
using anim::Curve;
using anim::Property;

// How long the pause button stays up while playing, and how long it takes to fade.
constexpr float kControlsShown = 3;
constexpr float kControlsFade = 0.4f;

const std::vector<std::string> kControls = {"Spinner", "PlayButton", "PauseButton", "ReplayButton", "RetryButton", "ErrorMessage"};

// Only `shown` of the centre controls active, the pause button at `pauseOpacity`.
Clip Showing(const std::vector<std::string>& shown, Curve pauseOpacity = Curve::Constant(1)) {
  Clip clip;
  for (const std::string& control : kControls) {
    bool on = false;
    for (const std::string& s : shown) on = on || s == control;
    clip.Set(Property::Active, Curve::Constant(on ? 1.0f : 0.0f), "Centre/" + control);
  }
  clip.Set(Property::Opacity, std::move(pauseOpacity), "Centre/PauseButton");
  return clip;
}

}  // namespace

std::shared_ptr<const anim::Controller> PlayerControls() {
  ControllerBuilder b;
  VideoPlayerController::AddParameters(b);

  // The states of each playback state; playing has three (shown, fading, hidden).
  struct Group {
    VideoState state;
    std::vector<std::string> states;
  };
  const std::vector<Group> groups = {
      {VideoState::Loading, {"Loading"}},
      {VideoState::Perpared, {"Prepared"}},
      {VideoState::Playing, {"PlayingShown", "PlayingFading", "PlayingHidden"}},
      {VideoState::Paused, {"Paused"}},
      {VideoState::Ended, {"Ended"}},
      {VideoState::Error, {"Error"}},
  };
  b.AddState("Loading").WithClip(Showing({"Spinner"}));
  b.AddState("Prepared").WithClip(Showing({"PlayButton"}));
  b.AddState("PlayingShown").Length(kControlsShown).WithClip(Showing({"PauseButton"}));
  b.AddState("PlayingFading").Length(kControlsFade).WithClip(Showing({"PauseButton"}, Curve::Linear(1, 0)));
  b.AddState("PlayingHidden").WithClip(Showing({}, Curve::Constant(0)));
  b.AddState("Paused").WithClip(Showing({"PlayButton"}));
  b.AddState("Ended").WithClip(Showing({"ReplayButton"}));
  b.AddState("Error").WithClip(Showing({"RetryButton", "ErrorMessage"}));

  // Every state leaves for the first state of another playback state as soon as "state" says so.
  for (const Group& from : groups) {
    for (const Group& to : groups) {
      if (from.state == to.state) continue;
      for (const std::string& state : from.states) {
        b.AddTransition(state, to.states.front()).IfIntEquals(VideoPlayerController::kStateParameter, static_cast<int>(to.state));
      }
    }
  }
  b.AddTransition("PlayingShown", "PlayingFading").ExitTime(1).IfBool(VideoPlayerController::kForceShowControlsParameter, false);
  b.AddTransition("PlayingFading", "PlayingHidden").ExitTime(1);
  b.AddTransition("PlayingFading", "PlayingShown").IfTrigger(VideoPlayerController::kShowControlsParameter);
  b.AddTransition("PlayingHidden", "PlayingShown").IfTrigger(VideoPlayerController::kShowControlsParameter);
  return b.Build();
}

}  // namespace vitrina::animations
