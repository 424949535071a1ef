#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The player screen (area 1 of the navigation activity): the player area, 16:9 at the top, with
// its centre control drawn by its state machine, the time labels and bar and the full-screen and
// cast buttons over its bottom edge; the video's title below it and the related videos' list
// filling the rest. Its one page is the PlayVideoManager's default section.
void BuildPlayerScreen(ScreenParts& parts);

}  // namespace vitrina
