#pragma once

#include <memory>

#include "platform/anim/Controller.h"

namespace vitrina::animations {

// The player area's machine, whose parameters the controller keeps: "state" (VideoState),
// "fullscreen", "showControls", "forceShowControls". Its states show one centre control under
// "Centre" for each playback state: "Spinner" while loading, "PlayButton" when ready or paused,
// "PauseButton" while playing, "ReplayButton" at the end, "RetryButton" with "ErrorMessage" after
// an error. While playing, the pause button fades out 3 s after it appeared unless
// "forceShowControls" holds, and "showControls" brings it back.
std::shared_ptr<const anim::Controller> PlayerControls();

}  // namespace vitrina::animations
