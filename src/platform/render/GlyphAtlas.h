#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Geometry.h"

namespace vitrina::render {

class FontLibrary;

// Glyphs rasterised once, each by the face of the font library that draws its character, and kept
// in atlas textures, one per font size (a size whose page is full opens another page). A glyph's
// bitmap is white with its coverage in alpha, so its colour is the quad's; a colour glyph (emoji)
// carries its own colours, scaled down to the size asked for. Current context only.
class GlyphAtlas {
 public:
  struct Glyph {
    unsigned texture = 0;  // 0 for a glyph with no pixels (a space)
    engine::Vec2 uvLowerLeft;
    engine::Vec2 uvUpperRight;
    int width = 0;   // bitmap size in pixels
    int height = 0;
    int left = 0;    // bitmap's left edge from the pen position, in pixels
    int top = 0;     // bitmap's top edge below the line's top, in pixels (negative: above it)
    bool colored = false;  // drawn in its own colours: the quad gives only opacity
  };

  explicit GlyphAtlas(FontLibrary& fonts);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of `codePoint` at `pixelSize`, rasterised now if it is new. Its bitmap holds the
  // glyph's rows with ink, placed so that its baseline is the main font's.
  const Glyph& Get(char32_t codePoint, int pixelSize);
  std::size_t pageCount() const { return pages_.size(); }

 private:
  static constexpr int kPageSize = 1024;
  struct Page {
    unsigned texture = 0;
    int x = 0, y = 0, rowHeight = 0;
  };
  Page* PageWithRoom(int pixelSize, int width, int height);
  // Puts `pixels` (RGBA rows, top first) on a page and fills the glyph's place and size.
  void Place(int pixelSize, const std::vector<unsigned char>& pixels, int width, int height, Glyph& glyph);

  FontLibrary& fonts_;
  std::map<int, std::vector<Page>> pages_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

}  // namespace vitrina::render
