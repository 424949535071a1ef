#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The contact page (area 2 of the navigation activity, which the drawer's action "2" opens): the
// app's version, the terms link, the rate-the-app link and the push-notification switch
// `PushToggle`. Must be built right after the player screen, so that it is area 2.
void BuildContactScreen(ScreenParts& parts);

// The account rows at the bottom of the drawer: "Contacto" (the contact page), "Condiciones"
// (the terms page in the browser) and "Iniciar sesión" (shows the login screen). The drawer's
// rubric list ends above them.
void BuildDrawerAccountItems(ScreenParts& parts);

}  // namespace vitrina
