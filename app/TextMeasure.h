#pragma once

#include <string>

#include "platform/engine/Geometry.h"

namespace vitrina::engine {
class Runtime;
}

namespace vitrina {

// The size, in layout units, of `text` laid out at `fontSize` within `width` (wrapping when `wrap`),
// measured with the renderer's font (the runtime's ui::FontMetrics) at the size it is drawn on this
// screen; empty without a font. UI thread only.
engine::Vec2 MeasureText(engine::Runtime& runtime, const std::string& text, float fontSize, float width, bool wrap);

}  // namespace vitrina
