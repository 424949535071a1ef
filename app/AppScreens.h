#pragma once

#include "platform/engine/Screen.h"

namespace vitrina {

// Builds every screen of the app: the bootstrap screen's services, the shell with the navigation
// activity, its action bar and drawer, the main menu, the player area and the contact page, the
// refresh's cover above them, and the login overlay and the feedback banners above everything;
// and wires the end of a successful refresh to the category bar and the video list. Construction
// code only: the components' own steps do the rest.
void BuildAppScreens(engine::Screen& screen);

}  // namespace vitrina
