#pragma once

#include <string>
#include <vector>

#include "platform/engine/Geometry.h"

namespace vitrina::engine {
class Element;
class Runtime;
}  // namespace vitrina::engine

namespace vitrina::ui {

// The visible state of the screen, as the script driver's `dump` writes it and its `tap-text` and
// `tap-name` look elements up. Rectangles are screen pixels from the top-left corner, y down
// (the script's coordinates), after scale, rotation (as the upright box around it), offsets and
// the root's camera. UI thread only.
class ScreenDump {
 public:
  struct Entry {
    const engine::Element* element = nullptr;
    std::string path;    // the names from the root down, joined by '/'
    engine::Rect rect;   // on the screen, top-left origin
    engine::Rect shown;  // the part of rect on the screen and inside the masks around it
    // At least partly on the screen and inside its masks, with an opacity above 0 (its own
    // times its ancestors').
    bool visible = false;
  };

  // Every element active in the hierarchy, in drawing order (roots in order; an element before its
  // children, children in sibling order).
  static std::vector<Entry> Collect(engine::Runtime& runtime);

  // {"frame": F, "screen": [W, H], "elements": [...]}, F being the frames that have ended; each element with "path", "rect",
  // "shown", "visible", "components" and, where it has them, "text" (a password field's as
  // bullets) and a label's "font_size" (screen pixels), "on", "picture" and "picture_shown",
  // "params" (bool and int parameters) and "scroll". A visible widget (button, toggle, slider,
  // field) also has "reachable": interactable, and a tap at the centre of its shown part would
  // reach it rather than something drawn over it.
  static std::string ToJson(engine::Runtime& runtime);
};

}  // namespace vitrina::ui
