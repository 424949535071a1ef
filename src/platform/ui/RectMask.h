#pragma once

#include "platform/engine/Component.h"

namespace vitrina::ui {

// Clips what lies under its element to the element's screen rectangle: drawing, and pointer hit
// tests (a point outside the rectangle hits nothing below it). Put one on a scroll view's element
// so that content scrolled out of view takes no taps. A disabled mask clips nothing.
class RectMask : public engine::Component {};

}  // namespace vitrina::ui
