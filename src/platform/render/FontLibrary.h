#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/FontMetrics.h"

namespace vitrina::render {

// The app's font (DejaVu Sans unless another file is named) and its fallback fonts, each opened at
// each pixel size asked for, through SDL2_ttf. Each character is drawn by the first face that has
// it: the main font, then the fallbacks in order; characters that default to emoji presentation
// try the colour (fixed-size) faces first. A character no face has is the main font's replacement
// glyph. A fallback file that cannot be opened is left out with one information line. Format
// characters that only steer other characters (variation selectors, joiners) take no room and
// draw nothing. Needs no GL context: it measures for layout and rasterises glyphs for the atlas.
// UI thread only.
class FontLibrary : public ui::FontMetrics {
 public:
  // Where Debian's fonts-dejavu-core puts DejaVu Sans.
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Debian's Noto fonts (fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji), in the order
  // they are tried.
  static const std::vector<std::string>& DefaultFallbacks();

  // Null with `error` set (naming the file) when the main font cannot be opened.
  static std::unique_ptr<FontLibrary> Open(const std::string& path, std::string& error,
                                           const std::vector<std::string>& fallbacks = DefaultFallbacks());
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  float Advance(char32_t codePoint, int pixelSize) override;
  float LineHeight(int pixelSize) override;

  // True for a character that takes no room and draws nothing.
  static bool Invisible(char32_t codePoint);
  // The face that draws `codePoint`: 0 for the main font, else a fallback's place in the list + 1.
  int FaceOf(char32_t codePoint);
  // The main font at `pixelSize` (clamped to 1..512), opened on first use; null if SDL_ttf fails.
  TTF_Font* At(int pixelSize) { return At(0, pixelSize); }
  // Face `face` for text of `pixelSize`: a fixed-size face has one size, whatever is asked.
  TTF_Font* At(int face, int pixelSize);
  // Drawn pixels per pixel of what At(face, pixelSize) measures and rasterises: 1, or less for a
  // fixed-size face, whose glyphs are scaled to the main font's height.
  float ScaleOf(int face, int pixelSize);
  // How far face `face`'s bitmaps (one of its lines high, their top on its line's top) lie below
  // the main font's line top at `pixelSize`, in drawn pixels, so that the baselines meet.
  float DropOf(int face, int pixelSize);
  // True for a fixed-size face (colour emoji): its glyphs carry their own colours.
  bool Colored(int face);
  const std::string& path() const { return faces_.front().path; }

 private:
  struct Closer {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };
  struct Face {
    std::string path;
    bool opened = false;    // tried to open (for a fallback: on first need)
    bool available = false;
    bool fixedSize = false;
    std::map<int, std::unique_ptr<TTF_Font, Closer>> sizes;
  };
  explicit FontLibrary(const std::string& path, const std::vector<std::string>& fallbacks);
  // Opens a fallback face on first need; false when it is not there.
  bool Available(std::size_t face);
  bool Has(std::size_t face, char32_t codePoint);

  std::vector<Face> faces_;
  std::unordered_map<char32_t, int> faceOf_;
  std::map<std::pair<int, char32_t>, float> advances_;
};

}  // namespace vitrina::render
