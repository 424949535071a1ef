#include "platform/render/FontLibrary.h"

#include <algorithm>

namespace vitrina::render {

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::string& path, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("no font: SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<FontLibrary> library(new FontLibrary(path));
  if (library->At(16) == nullptr) {
    error = "no font: cannot open " + path + ": " + TTF_GetError();
    return nullptr;
  }
  return library;
}

FontLibrary::~FontLibrary() {
  sizes_.clear();
  TTF_Quit();
}

TTF_Font* FontLibrary::At(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto it = sizes_.find(pixelSize);
  if (it == sizes_.end()) {
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (font == nullptr) return nullptr;
    it = sizes_.emplace(pixelSize, std::unique_ptr<TTF_Font, Closer>(font)).first;
  }
  return it->second.get();
}

float FontLibrary::Advance(char32_t codePoint, int pixelSize) {
  const auto key = std::make_pair(pixelSize, codePoint);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int advance = 0;
  TTF_Font* font = At(pixelSize);
  if (font == nullptr || TTF_GlyphMetrics32(font, codePoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  advances_.emplace(key, static_cast<float>(advance));
  return static_cast<float>(advance);
}

float FontLibrary::LineHeight(int pixelSize) {
  TTF_Font* font = At(pixelSize);
  return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

}  // namespace vitrina::render
