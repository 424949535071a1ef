/*
 * Measures text by laying it out in a very tall box and taking the extent of the placed glyph
 * cells.
 */
#include "TextMeasure.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/TextLayout.h"

namespace vitrina {

engine::Vec2 MeasureText(engine::Runtime& runtime, const std::string& text, float fontSize, float width, bool wrap) {
  ui::FontMetrics* metrics = runtime.Service<ui::FontMetrics>();
  if (metrics == nullptr) return {};
  const engine::ScreenSettings& s = runtime.screenSettings();
  // A 1080 by 1920 screen has 1080 / 360 = 3 pixels per unit, whichever way it is turned.
  const float pixelsPerUnit = static_cast<float>(std::min(s.width, s.height)) / ui::Camera::kLayoutUnitsPerShortSide;
  constexpr float kTall = 100000;
  const engine::Rect box{0, 0, width, kTall};
  const ui::TextLayoutOptions layout{ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top, wrap, false};
  const ui::TextLayoutResult placed = ui::LayOutText(*metrics, text, box, fontSize, pixelsPerUnit, layout);
  engine::Vec2 size;
  for (const ui::PlacedGlyph& g : placed.glyphs) {
    size.x = std::max(size.x, g.cell.x + g.cell.width);
    // Y grows upwards and the text hangs from the top, so a lowest cell at 99964 means a height of
    // 36.
    size.y = std::max(size.y, kTall - g.cell.y);
  }
  return size;
}

}  // namespace vitrina
