#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace vitrina::ui {

class FontMetrics;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// How text is placed in a rectangle: the one layout that both drawing and hit tests use, so a
// glyph is hit where it is drawn.
//
// Lines run down from the top; "\n" ends a line. With `wrap`, lines break at spaces to fit the
// rectangle's width (a word longer than a line is broken; the spaces where a line breaks take no
// room). With `ellipsis`, text that does not fit is cut and ends in "…": a line wider than the
// rectangle (when it does not wrap) and the last line that fits its height. Lines are then aligned
// horizontally, and the block of lines vertically, inside the rectangle; text that overflows without
// ellipsis goes past the bottom (top alignment) or the edges as aligned.
struct TextLayoutOptions {
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool wrap = true;
  bool ellipsis = false;
  friend bool operator==(const TextLayoutOptions&, const TextLayoutOptions&) = default;
};

struct PlacedGlyph {
  static constexpr int kEllipsis = -1;
  int index;             // code point index in the text, or kEllipsis for an added "…"
  char32_t codePoint;
  engine::Rect cell;     // the glyph's advance box, one line high, in the rectangle's units
};

struct TextLayoutResult {
  int pixelSize = 0;        // the font size the glyphs are measured (and drawn) at
  float unitsPerPixel = 1;  // rectangle units per pixel of that size
  std::vector<PlacedGlyph> glyphs;
};

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Lays `text` out in `box` (any units, y up) at `fontSize` of those units; `pixelsPerUnit` says how
// many screen pixels a unit is, so glyphs are measured at the size they are drawn. An empty result
// for an empty text or a size under half a pixel.
TextLayoutResult LayOutText(FontMetrics& metrics, std::string_view text, engine::Rect box, float fontSize, float pixelsPerUnit,
                            const TextLayoutOptions& options);

}  // namespace vitrina::ui
