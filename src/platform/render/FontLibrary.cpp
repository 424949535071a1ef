/*
 * Picks a font face for each character and answers measurements in the main font's scale. Faces
 * start as bare paths: Open probes the main one, while a fallback is probed when a character
 * search first reaches it. The probe also finds out whether the face has a single fixed size,
 * which At, ScaleOf and DropOf depend on, so a fallback index should come from FaceOf. Opened
 * sizes, chosen faces and advances are cached for the library's lifetime.
 */
#include "platform/render/FontLibrary.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace vitrina::render {

namespace {

// The size at which a face is asked which characters it has (the answer does not depend on it).
constexpr int kProbeSize = 16;

// Characters whose default presentation is an emoji picture: most of the pictographic blocks of
// plane 1 (the few there that are text by default draw as emoji too).
bool EmojiFirst(char32_t codePoint) { return codePoint >= 0x1F000 && codePoint <= 0x1FAFF; }

}  // namespace

const std::vector<std::string>& FontLibrary::DefaultFallbacks() {
  static const std::vector<std::string> fallbacks{
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansMath-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansArmenian-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansGeorgian-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansEthiopic-Regular.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
  };
  return fallbacks;
}

FontLibrary::FontLibrary(const std::string& path, const std::vector<std::string>& fallbacks) {
  // Slot 0 is the main font and fallback i sits at i + 1, the numbering that FaceOf returns.
  faces_.resize(fallbacks.size() + 1);
  faces_.front().path = path;
  for (std::size_t i = 0; i < fallbacks.size(); ++i) faces_[i + 1].path = fallbacks[i];
}

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::string& path, std::string& error, const std::vector<std::string>& fallbacks) {
  if (TTF_Init() != 0) {
    error = std::string("no font: SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<FontLibrary> library(new FontLibrary(path, fallbacks));
  // On failure the library's destructor runs TTF_Quit, which balances the TTF_Init above.
  if (!library->Available(0)) {
    error = "no font: cannot open " + path + ": " + TTF_GetError();
    return nullptr;
  }
  return library;
}

FontLibrary::~FontLibrary() {
  // The fonts must be closed before SDL_ttf shuts down; left to member destruction, they would be
  // closed after it.
  faces_.clear();
  TTF_Quit();
}

bool FontLibrary::Available(std::size_t index) {
  Face& face = faces_[index];
  if (!face.opened) {
    // Set before the attempt, so that a file that cannot be opened is tried and logged once.
    face.opened = true;
    TTF_Font* probe = TTF_OpenFont(face.path.c_str(), kProbeSize);
    // A second size, 64 against 16, to compare heights with.
    TTF_Font* larger = probe != nullptr ? TTF_OpenFont(face.path.c_str(), kProbeSize * 4) : nullptr;
    face.available = larger != nullptr;
    // A bitmap face has the one size of its strike, whatever size is asked for.
    face.fixedSize = face.available && TTF_FontHeight(probe) == TTF_FontHeight(larger);
    // The probe is kept under the key At looks up, 0 for a fixed-size face, so Has finds it
    // without opening the file again.
    if (probe != nullptr) face.sizes.emplace(face.fixedSize ? 0 : kProbeSize, std::unique_ptr<TTF_Font, Closer>(probe));
    if (larger != nullptr) TTF_CloseFont(larger);
    if (!face.available && index > 0) {
      engine::Log::Info("Fallback font " + face.path + " cannot be opened; characters only it has are drawn as boxes");
    }
  }
  return face.available;
}

TTF_Font* FontLibrary::At(int index, int pixelSize) {
  Face& face = faces_[static_cast<std::size_t>(index)];
  // Every request for a fixed-size face shares key 0. For other faces 0 becomes 1 and 900 becomes
  // 512, which also bounds the number of cached sizes.
  pixelSize = face.fixedSize ? 0 : std::clamp(pixelSize, 1, 512);
  auto it = face.sizes.find(pixelSize);
  if (it == face.sizes.end()) {
    TTF_Font* font = TTF_OpenFont(face.path.c_str(), pixelSize);
    // A failure is not cached, so the next call tries again.
    if (font == nullptr) return nullptr;
    it = face.sizes.emplace(pixelSize, std::unique_ptr<TTF_Font, Closer>(font)).first;
  }
  return it->second.get();
}

bool FontLibrary::Has(std::size_t face, char32_t codePoint) {
  if (!Available(face)) return false;
  TTF_Font* font = At(static_cast<int>(face), kProbeSize);
  return font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

bool FontLibrary::Invisible(char32_t codePoint) {
  // Includes the zero-width joiner U+200D and the variation selector U+FE0F, which occur inside
  // emoji sequences and would otherwise add width.
  return (codePoint >= 0x200B && codePoint <= 0x200F) || (codePoint >= 0x2060 && codePoint <= 0x2064) ||
         (codePoint >= 0xFE00 && codePoint <= 0xFE0F) || codePoint == 0xFEFF || (codePoint >= 0xE0100 && codePoint <= 0xE01EF);
}

int FontLibrary::FaceOf(char32_t codePoint) {
  if (auto it = faceOf_.find(codePoint); it != faceOf_.end()) return it->second;
  int found = -1;
  if (EmojiFirst(codePoint)) {
    // The main font is left out here, so that its plain glyph does not win over a colour one. When
    // no fixed-size face has the character, the ordinary search below decides.
    for (std::size_t i = 1; i < faces_.size() && found < 0; ++i) {
      if (Available(i) && faces_[i].fixedSize && Has(i, codePoint)) found = static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < faces_.size() && found < 0; ++i) {
    if (Has(i, codePoint)) found = static_cast<int>(i);
  }
  // No face has it: -1 becomes 0, the main font. The answer is cached too, so the fallbacks are
  // not searched again for this character.
  found = std::max(found, 0);
  faceOf_.emplace(codePoint, found);
  return found;
}

float FontLibrary::ScaleOf(int face, int pixelSize) {
  if (!faces_[static_cast<std::size_t>(face)].fixedSize) return 1;
  TTF_Font* main = At(pixelSize);
  TTF_Font* font = At(face, pixelSize);
  if (main == nullptr || font == nullptr || TTF_FontHeight(font) <= 0) return 1;
  // With a main font 20 pixels high and a strike 100 high, the scale is 0.2.
  return static_cast<float>(TTF_FontHeight(main)) / static_cast<float>(TTF_FontHeight(font));
}

float FontLibrary::DropOf(int face, int pixelSize) {
  if (face == 0) return 0;
  TTF_Font* main = At(pixelSize);
  TTF_Font* font = At(face, pixelSize);
  if (main == nullptr || font == nullptr) return 0;
  // The face's ascent is scaled before it is compared: 16 for the main font and 75 * 0.2 = 15 for
  // the face give a drop of 1.
  return static_cast<float>(TTF_FontAscent(main)) - static_cast<float>(TTF_FontAscent(font)) * ScaleOf(face, pixelSize);
}

bool FontLibrary::Colored(int face) { return faces_[static_cast<std::size_t>(face)].fixedSize; }

float FontLibrary::Advance(char32_t codePoint, int pixelSize) {
  // The same character has a different advance at each size, so both form the key.
  const auto key = std::make_pair(pixelSize, codePoint);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float advance = 0;
  if (!Invisible(codePoint)) {
    const int face = FaceOf(codePoint);
    TTF_Font* font = At(face, pixelSize);
    int pen = 0;
    if (font != nullptr && TTF_GlyphMetrics32(font, codePoint, nullptr, nullptr, nullptr, nullptr, &pen) == 0) {
      // `pen` is in the face's own pixels: 120 at a scale of 0.2 advances by 24.
      advance = static_cast<float>(pen) * ScaleOf(face, pixelSize);
    }
  }
  // Zero is stored as well, both for invisible characters and where the metrics failed.
  advances_.emplace(key, advance);
  return advance;
}

// Taken from the main font alone, so fallback characters in a line do not change its height.
float FontLibrary::LineHeight(int pixelSize) {
  TTF_Font* font = At(pixelSize);
  return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

}  // namespace vitrina::render
