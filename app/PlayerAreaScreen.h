#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The player area (area 1): until the player exists, one page titled with the chosen video.
void BuildPlayerArea(ScreenParts& parts);

}  // namespace vitrina
