#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The action bar at the top of the navigation activity, with the drawer button "DrawerButton".
void BuildActionBar(ScreenParts& parts);

}  // namespace vitrina
