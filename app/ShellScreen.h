#pragma once

#include "ScreenParts.h"

namespace vitrina {

namespace engine {
class Screen;
}

// The screen's root (a canvas in layout units) and the shell with its black cover; the areas'
// parent is left in parts.areas for the navigation activity.
void BuildShell(engine::Screen& screen, ScreenParts& parts);

}  // namespace vitrina
