#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The navigation activity inside the shell, with the side drawer (its items, the rubric list, the
// scrim that closes it). The areas go into parts.areas.
void BuildNavigation(ScreenParts& parts);

}  // namespace vitrina
