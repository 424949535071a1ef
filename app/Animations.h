#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Controller.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/engine/Geometry.h"

namespace vitrina::animations {

// The app's motions: about a quarter of a second, eased (quick start, soft landing).
inline constexpr float kSeconds = 0.25f;

// A page's machine, as Section expects it ("show", "Show", "Hide", `notifier` on both states):
// hidden, it sits `hiddenOffset` away (and, with `fade`, transparent); it slides in and out with
// an eased motion. `flags` are bool parameters it also carries for others to set and read (the
// player page's "fullscreen").
std::shared_ptr<const anim::Controller> Page(engine::Vec2 hiddenOffset, bool fade, std::shared_ptr<anim::StateBehaviour> notifier,
                                             const std::vector<std::string>& flags = {});

// The drawer canvas's machine: "navigation" and "swiping", the scrubbed "IdleToShow" (closed at 0,
// open at 1), and eased opening and closing. It moves `panelPath` from `-panelWidth` to 0 and fades
// the scrim at `scrimPath` in, active only while the drawer is not closed.
std::shared_ptr<const anim::Controller> Drawer(float panelWidth, const std::string& panelPath, const std::string& scrimPath);

// The drawer button's machine: "Bar" turns its child "Icon" a quarter turn as the drawer opens,
// "Bar_Back" turns it back.
std::shared_ptr<const anim::Controller> DrawerButton();

// A carousel card's machine with every state the carousel names, for `rotations` (the names) and
// their angles; `travel` is how far a card flies off to the side, in the card's parent's units.
std::shared_ptr<const anim::Controller> Card(const std::vector<std::string>& rotations, const std::vector<float>& angles, float travel);

// The refresh banner's machine: it slides down into view when shown.
std::shared_ptr<const anim::Controller> Banner(float height);

}  // namespace vitrina::animations
