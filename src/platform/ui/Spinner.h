#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace vitrina::ui {

// A busy spinner drawn in its element's rectangle: `dots` dots on a circle, the brightest one going
// round `turnsPerSecond` times a second of unscaled time, the others fading behind it. UI thread only.
class Spinner : public engine::Component {
 public:
  engine::Color color{1, 1, 1, 1};
  int dots = 10;
  float turnsPerSecond = 1;
};

}  // namespace vitrina::ui
