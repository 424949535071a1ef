#pragma once

#include "ScreenParts.h"

namespace vitrina {

namespace engine {
class Screen;
}

// The refresh's cover "Cover": a thin banner along the top, its own root drawn above every other,
// never taking taps. Left in parts.cover.
void BuildCover(engine::Screen& screen, ScreenParts& parts);

}  // namespace vitrina
