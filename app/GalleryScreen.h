#pragma once

#include "platform/engine/Screen.h"

namespace vitrina {

// Builds the gallery (`vitrina --gallery`): one screen holding every widget the platform draws,
// laid out for the screen size of the runtime's settings. Needs the renderer's texture service for
// its two pictures (without it they stay empty). Construction code only.
void BuildGalleryScreen(engine::Screen& screen);

}  // namespace vitrina
