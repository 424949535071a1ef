#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>

#include "platform/ui/FontMetrics.h"

namespace vitrina::render {

// The app's font (DejaVu Sans unless another file is named) opened at each pixel size asked for,
// through SDL2_ttf. Needs no GL context: it measures for layout and rasterises glyphs for the atlas.
// UI thread only.
class FontLibrary : public ui::FontMetrics {
 public:
  // Where Debian's fonts-dejavu-core puts DejaVu Sans.
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Null with `error` set (naming the file) when the font cannot be opened.
  static std::unique_ptr<FontLibrary> Open(const std::string& path, std::string& error);
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  float Advance(char32_t codePoint, int pixelSize) override;
  float LineHeight(int pixelSize) override;

  // The font at `pixelSize` (clamped to 1..512), opened on first use; null if SDL_ttf fails.
  TTF_Font* At(int pixelSize);
  const std::string& path() const { return path_; }

 private:
  explicit FontLibrary(std::string path) : path_(std::move(path)) {}

  struct Closer {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };
  std::string path_;
  std::map<int, std::unique_ptr<TTF_Font, Closer>> sizes_;
  std::map<std::pair<int, char32_t>, float> advances_;
};

}  // namespace vitrina::render
