/*
 * Rasterises characters on first request and packs them into 1024x1024 textures, so text can be
 * drawn as textured quads. Get looks in the glyph map first; on a miss it renders through SDL_ttf,
 * converts to RGBA, shrinks if the face is too large, trims blank rows and has Place copy the rest
 * to a page. Pages are filled in rows from the top, and the last page of a size is the only one
 * tried. Nothing is evicted: glyphs and pages stay until the destructor, which needs the GL
 * context current.
 */
#include "platform/render/GlyphAtlas.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"

namespace vitrina::render {

namespace {

// Rows are packed without padding, so at width 10 the pixel (3, 2) starts at byte (2 * 10 + 3) * 4
// = 92.
struct Bitmap {
  std::vector<unsigned char> pixels;  // RGBA rows, top first
  int width = 0;
  int height = 0;
  unsigned char* At(int x, int y) { return pixels.data() + Offset(x, y); }
  const unsigned char* At(int x, int y) const { return pixels.data() + Offset(x, y); }
  std::size_t Offset(int x, int y) const { return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
};

Bitmap Copy(const SDL_Surface& rgba) {
  Bitmap bitmap{std::vector<unsigned char>(static_cast<std::size_t>(rgba.w) * rgba.h * 4), rgba.w, rgba.h};
  // Copies row by row because a surface's pitch may be larger than its width times 4.
  for (int row = 0; row < rgba.h; ++row) {
    std::copy_n(static_cast<const unsigned char*>(rgba.pixels) + static_cast<std::ptrdiff_t>(row) * rgba.pitch, rgba.w * 4,
                bitmap.At(0, row));
  }
  return bitmap;
}

// The bitmap shrunk by `scale` (below 1): each pixel is the mean of the pixels whose centres fall
// in it, their colours weighted by their alpha so that clear pixels lend no colour.
Bitmap Shrink(const Bitmap& source, float scale) {
  Bitmap out;
  out.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(source.width) * scale)));
  out.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(source.height) * scale)));
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  // Neighbouring cells share an edge, so each source pixel is counted once: shrinking 10 to 4
  // gives the edges 0, 2, 5, 7, 10.
  auto from = [](int to, int outSize, int inSize) { return to * inSize / outSize; };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = from(y, out.height, source.height); sy < from(y + 1, out.height, source.height); ++sy) {
        for (int sx = from(x, out.width, source.width); sx < from(x + 1, out.width, source.width); ++sx, ++n) {
          const unsigned char* p = source.At(sx, sy);
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
        }
      }
      // Clear cells keep the zeros from assign, which also avoids dividing by a zero alpha sum.
      if (n == 0 || a <= 0) continue;
      unsigned char* q = out.At(x, y);
      q[0] = static_cast<unsigned char>(std::lround(r / a));
      q[1] = static_cast<unsigned char>(std::lround(g / a));
      q[2] = static_cast<unsigned char>(std::lround(b / a));
      // Alpha is averaged over all pixels, clear ones included: one solid white and one clear
      // pixel give white with alpha 128.
      q[3] = static_cast<unsigned char>(std::lround(a / n));
    }
  }
  return out;
}

// Cuts the rows without ink from the top and the bottom; `top` moves down by the rows cut above.
void Trim(Bitmap& bitmap, int& top) {
  auto inked = [&](int row) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.At(x, row)[3] != 0) return true;
    }
    return false;
  };
  int first = 0, last = bitmap.height;
  while (first < last && !inked(first)) ++first;
  while (last > first && !inked(last - 1)) --last;
  // The bottom goes first, while the row offsets still count from the original top. A bitmap
  // without ink ends with height 0.
  bitmap.pixels.erase(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(last) * bitmap.width * 4, bitmap.pixels.end());
  bitmap.pixels.erase(bitmap.pixels.begin(), bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(first) * bitmap.width * 4);
  bitmap.height = last - first;
  top += first;
}

}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts) : fonts_(fonts) {}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [size, pages] : pages_) {
    for (Page& page : pages) glDeleteTextures(1, &page.texture);
  }
}

GlyphAtlas::Page* GlyphAtlas::PageWithRoom(int pixelSize, int width, int height) {
  std::vector<Page>& pages = pages_[pixelSize];
  if (!pages.empty()) {
    Page& page = pages.back();
    // Starts a new row when the width does not fit: at x 1000 a glyph 30 wide would end at 1030,
    // past 1024. The returned pointer holds until the next page of this size is added.
    if (page.x + width > kPageSize) {
      page.x = 0;
      page.y += page.rowHeight + 1;
      page.rowHeight = 0;
    }
    if (page.y + height <= kPageSize) return &page;
  }
  Page page;
  glGenTextures(1, &page.texture);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Starts from zero alpha so that the gaps between glyphs are transparent when filtering reaches
  // them.
  const std::vector<unsigned char> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  pages.push_back(page);
  return &pages.back();
}

void GlyphAtlas::Place(int pixelSize, const std::vector<unsigned char>& pixels, int width, int height, Glyph& glyph) {
  Page* page = PageWithRoom(pixelSize, width, height);
  glBindTexture(GL_TEXTURE_2D, page->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const float size = kPageSize;
  // Rows go down the page from its first row, so the bitmap's top is at the smaller v.
  glyph.texture = page->texture;
  glyph.uvLowerLeft = {page->x / size, (page->y + height) / size};
  glyph.uvUpperRight = {(page->x + width) / size, page->y / size};
  glyph.width = width;
  glyph.height = height;
  // The one pixel gap keeps linear filtering from picking up the neighbouring glyph.
  page->x += width + 1;
  page->rowHeight = std::max(page->rowHeight, height);
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint, int pixelSize) {
  const auto key = std::make_pair(pixelSize, codePoint);
  // Blank and failed glyphs are cached too, so they are not tried again. References into the map
  // stay valid as later glyphs are added.
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph glyph;
  const int face = FontLibrary::Invisible(codePoint) ? -1 : fonts_.FaceOf(codePoint);
  TTF_Font* font = face >= 0 ? fonts_.At(face, pixelSize) : nullptr;
  SDL_Surface* rendered = font != nullptr ? TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255}) : nullptr;
  // On a little-endian machine this format lies in memory as R, G, B, A, the order Copy and GL
  // expect.
  SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rgba != nullptr && rgba->w > 0 && rgba->h > 0) {
    int minx = 0;
    TTF_GlyphMetrics32(font, codePoint, &minx, nullptr, nullptr, nullptr, nullptr);
    const float scale = fonts_.ScaleOf(face, pixelSize);
    Bitmap bitmap = Copy(*rgba);
    if (scale < 1) bitmap = Shrink(bitmap, scale);
    // Trim runs after shrinking so that the rows it adds to `top` are final pixels: a drop of 3
    // with 5 blank rows gives 8.
    int top = static_cast<int>(std::lround(fonts_.DropOf(face, pixelSize)));
    Trim(bitmap, top);
    // A bitmap this small fits on a fresh page; a larger one is cached with texture 0.
    if (bitmap.height > 0 && bitmap.width < kPageSize && bitmap.height < kPageSize) {
      Place(pixelSize, bitmap.pixels, bitmap.width, bitmap.height, glyph);
      // Only a negative bearing moves the bitmap: -3 at scale 0.5 rounds to -2, while 4 gives 0.
      glyph.left = std::min(0, static_cast<int>(std::lround(static_cast<float>(minx) * scale)));
      glyph.top = top;
      glyph.colored = fonts_.Colored(face);
    }
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(rendered);
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace vitrina::render
