#pragma once

#include <memory>

#include "platform/anim/Controller.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/engine/Geometry.h"

namespace vitrina::anim {

// Ready-made controllers for a page that shows and hides: states "Show" (fully shown) and "Hide"
// (fully hidden, the default state), a bool "show" (false by default) that drives a transition of
// `seconds` each way, and `notifier` (may be null) attached to both states. The states are still
// poses, so the whole motion is the transition's blend: the machine leaves "Hide" exactly when
// the page has finished appearing, and "Show" when it has finished disappearing. Playing either
// state at any normalised time shows its pose at once.
class SectionController {
 public:
  static constexpr const char* kShowParameter = "show";
  static constexpr const char* kShowState = "Show";
  static constexpr const char* kHideState = "Hide";

  // Hidden: moved by `hiddenOffset` (for example the screen width, to the right). Shown: offset 0.
  static std::shared_ptr<const Controller> Slide(engine::Vec2 hiddenOffset, std::shared_ptr<StateBehaviour> notifier,
                                                 float seconds = 0.25f);
  // Hidden: opacity 0, which also keeps it out of pointer hit tests. Shown: opacity 1.
  static std::shared_ptr<const Controller> Fade(std::shared_ptr<StateBehaviour> notifier, float seconds = 0.25f);
};

}  // namespace vitrina::anim
