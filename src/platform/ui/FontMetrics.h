#pragma once

namespace vitrina::ui {

// The measures of the app's font at a size in whole pixels: the runtime service `ui::FontMetrics`,
// registered by the renderer (which draws with the same font) or by a test. UI thread only.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;

  // How far the pen moves after `codePoint` (a missing glyph measures as the font's replacement).
  virtual float Advance(char32_t codePoint, int pixelSize) = 0;
  // The distance between two baselines.
  virtual float LineHeight(int pixelSize) = 0;
};

}  // namespace vitrina::ui
