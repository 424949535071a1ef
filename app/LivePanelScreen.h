#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The live channel panel over the main menu's video area (the scroller's videoStreaming element):
// the selector of the six channel groups ("Group 0" .. "Group 5"), then the carousel of the chosen
// group's channels with a button back to the selector. When the channel table can be read, the
// category bar and the drawer end with the "TV" entry after every refresh of their buttons.
// Built after the main menu (it needs its scroller and rubric selector).
void BuildLivePanel(ScreenParts& parts);

}  // namespace vitrina
