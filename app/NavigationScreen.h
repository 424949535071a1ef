#pragma once

#include <string>

#include "ScreenParts.h"

namespace vitrina {

namespace ui {
class Button;
}

// The navigation activity inside the shell, with the side drawer (its items, the rubric list, the
// scrim that closes it). The areas go into parts.areas.
void BuildNavigation(ScreenParts& parts);

// A row of the drawer's panel `top` units down, with `label`, whose tap hands `action` to the
// drawer (which closes it and opens that action's area, if any). Its button, for more listeners.
ui::Button& BuildDrawerItem(engine::Element& panel, const std::string& name, const std::string& label,
                            const std::string& action, float top);

// A row added to the drawer's top rows, after those already there ("Inicio", then rows added
// before it): the categories' title and list move down to make room. As BuildDrawerItem.
ui::Button& AddDrawerTopItem(engine::Element& panel, const std::string& name, const std::string& label,
                             const std::string& action);

}  // namespace vitrina
