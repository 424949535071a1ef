#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Geometry.h"

namespace vitrina::render {

class FontLibrary;

// Glyphs rasterised once and kept in atlas textures, one per font size (a size whose page is full
// opens another page). A glyph's bitmap is white with its coverage in alpha, so its colour is the
// quad's. Current context only.
class GlyphAtlas {
 public:
  struct Glyph {
    unsigned texture = 0;  // 0 for a glyph with no pixels (a space)
    engine::Vec2 uvLowerLeft;
    engine::Vec2 uvUpperRight;
    int width = 0;   // bitmap size in pixels
    int height = 0;
    int left = 0;    // bitmap's left edge from the pen position, in pixels
  };

  explicit GlyphAtlas(FontLibrary& fonts);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of `codePoint` at `pixelSize`, rasterised now if it is new. Its bitmap is one line
  // (FontLibrary::LineHeight) high or less, its top on the line's top.
  const Glyph& Get(char32_t codePoint, int pixelSize);
  std::size_t pageCount() const { return pages_.size(); }

 private:
  static constexpr int kPageSize = 1024;
  struct Page {
    unsigned texture = 0;
    int x = 0, y = 0, rowHeight = 0;
  };
  Page* PageWithRoom(int pixelSize, int width, int height);

  FontLibrary& fonts_;
  std::map<int, std::vector<Page>> pages_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

}  // namespace vitrina::render
