#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The "Seguir viendo" page, an area of its own of the navigation activity, and its drawer row
// below the drawer's other top rows: the videos in progress, most recent first, in the main
// menu's video cells (a tap opens the player), or a note when there are none.
void BuildContinueWatching(ScreenParts& parts);

}  // namespace vitrina
