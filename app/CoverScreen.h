#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The refresh's cover "Cover": a thin banner along the bottom of the main menu's page
// (parts.mainPage, built first), never taking taps. Left in parts.cover.
void BuildCover(ScreenParts& parts);

}  // namespace vitrina
