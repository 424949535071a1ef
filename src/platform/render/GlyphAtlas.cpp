/*
 * Draws each character once per pixel size into a shared texture and afterwards answers from a
 * map. On a miss, Get renders the glyph through SDL_ttf, asks PageWithRoom for a free spot, copies
 * the pixels there and advances that page's cursor. Pages fill in rows from left to right, and
 * nothing is evicted before the destructor, which needs the context current to delete the
 * textures.
 */
#include "platform/render/GlyphAtlas.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/FontLibrary.h"

namespace vitrina::render {

GlyphAtlas::GlyphAtlas(FontLibrary& fonts) : fonts_(fonts) {}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [size, pages] : pages_) {
    for (Page& page : pages) glDeleteTextures(1, &page.texture);
  }
}

// Tries only the newest page of this size. With x at 1000, a 30-pixel glyph would end at 1030,
// past 1024, so it starts a new row below the tallest glyph of the current one, plus a one-pixel
// gap. The pointer holds until another page of that size is added.
GlyphAtlas::Page* GlyphAtlas::PageWithRoom(int pixelSize, int width, int height) {
  std::vector<Page>& pages = pages_[pixelSize];
  if (!pages.empty()) {
    Page& page = pages.back();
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
  // Passing null would leave the contents undefined; zeroed texels keep the gaps transparent when
  // linear filtering reads past a glyph's edge.
  const std::vector<unsigned char> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  pages.push_back(page);
  return &pages.back();
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint, int pixelSize) {
  const auto key = std::make_pair(pixelSize, codePoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // A glyph that cannot be rendered, or is too big for a page, is cached empty and so not tried
  // again.
  Glyph glyph;
  TTF_Font* font = fonts_.At(pixelSize);
  SDL_Surface* rendered = font != nullptr ? TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255}) : nullptr;
  SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rgba != nullptr && rgba->w > 0 && rgba->h > 0 && rgba->w < kPageSize && rgba->h < kPageSize) {
    int minx = 0;
    TTF_GlyphMetrics32(font, codePoint, &minx, nullptr, nullptr, nullptr, nullptr);
    Page* page = PageWithRoom(pixelSize, rgba->w, rgba->h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // A surface's pitch may be wider than its pixels, so rows are packed tightly for GL.
    for (int row = 0; row < rgba->h; ++row) {
      std::copy_n(static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch, rgba->w * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(row) * rgba->w * 4);
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const float size = kPageSize;
    // Rows go down the page from its first row, so the bitmap's top is at the smaller v.
    glyph.texture = page->texture;
    glyph.uvLowerLeft = {page->x / size, (page->y + rgba->h) / size};
    glyph.uvUpperRight = {(page->x + rgba->w) / size, page->y / size};
    glyph.width = rgba->w;
    glyph.height = rgba->h;
    glyph.left = std::min(0, minx);
    page->x += rgba->w + 1;
    page->rowHeight = std::max(page->rowHeight, rgba->h);
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(rendered);
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace vitrina::render
