#pragma once

#include "ScreenParts.h"

namespace vitrina {

namespace engine {
class Screen;
}

// The login screen, an overlay above every other root: the login manager on its own root "Login"
// (always active, so its steps run while the screen is hidden) and the screen itself on the root
// "LoginContent", which the manager activates to show it. The content holds the landing view
// (the service's name, "Ya estoy registrado" and a text with the "info" link, `MoreInfo`), the
// three panels (`LoginForm`, `InfoPanel`, `RemindForm`, each sliding in from the right with its
// own "show" machine), the back button `LoginBack` with its two pictures, and the splash `Splash`
// over everything, which takes every tap while a silent sign-in runs.
void BuildLoginScreen(engine::Screen& screen, const ScreenParts& parts);

}  // namespace vitrina
