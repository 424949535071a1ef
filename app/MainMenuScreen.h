#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The main menu (area 0): the category bar with the view switch "ViewSwitch", the video list of
// "Cell N" cells, the carousel of "Card 0" ... "Card 5", and the live panel.
void BuildMainMenu(ScreenParts& parts);

}  // namespace vitrina
