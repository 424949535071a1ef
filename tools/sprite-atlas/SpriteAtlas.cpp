// Draws the app's numbered local pictures into one PNG atlas: sprite-atlas OUTPUT.png
// Each cell has a colour of its own, a darker frame and its number (1 to 100) in large white
// digits, so a picture shown on screen says which one it is.
#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "digit-font/DigitFont.h"
#include "images/LocalSpriteAtlas.h"

namespace {

using vitrina::LocalSpriteAtlas;
using vitrina::digitfont::DigitFont;

constexpr int kScale = 3;
constexpr int kFrame = 3;

struct Canvas {
  // Four bytes per pixel, row by row with no padding. The vector starts zeroed, so a pixel that is
  // never filled stays transparent.
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(
      static_cast<std::size_t>(LocalSpriteAtlas::kSide) * LocalSpriteAtlas::kSide * 4);
  // Sets an opaque rectangle. Nothing is clipped, so the caller must keep it inside the kSide
  // square.
  void Fill(int x0, int y0, int w, int h, std::array<std::uint8_t, 3> c) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * LocalSpriteAtlas::kSide + x) * 4];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        p[3] = 255;
      }
    }
  }
};

// Turns n into a hue and converts it to RGB in integers, with `high` as the brightest channel and
// a quarter of it as the darkest. For n = 1 and high = 210: hue 37, sector 0, rise 157, low 52,
// giving (210, 149, 52).
std::array<std::uint8_t, 3> Colour(int n, int high) {
  // 37 and 360 share no factor, so a hue repeats only after 360 numbers, and consecutive numbers
  // lie 37 degrees apart.
  const int hue = (n * 37) % 360;
  const int sector = hue / 60;
  const int rise = (hue % 60) * 255 / 60;
  const int low = high / 4;
  const auto mix = [&](int t) { return static_cast<std::uint8_t>(low + (high - low) * t / 255); };
  switch (sector) {
    case 0: return {static_cast<std::uint8_t>(high), mix(rise), static_cast<std::uint8_t>(low)};
    case 1: return {mix(255 - rise), static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low)};
    case 2: return {static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high), mix(rise)};
    case 3: return {static_cast<std::uint8_t>(low), mix(255 - rise), static_cast<std::uint8_t>(high)};
    case 4: return {mix(rise), static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high)};
    default: return {static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low), mix(255 - rise)};
  }
}

void DrawCell(Canvas& canvas, int n) {
  constexpr int cell = LocalSpriteAtlas::kCell;
  // Numbers start at 1 but columns and rows at 0, hence n - 1.
  const int x0 = ((n - 1) % LocalSpriteAtlas::kColumns) * cell;
  const int y0 = ((n - 1) / LocalSpriteAtlas::kColumns) * cell;
  // The whole cell is painted dark first; the brighter inset of the same hue then leaves a border
  // kFrame wide.
  canvas.Fill(x0, y0, cell, cell, Colour(n, 110));
  canvas.Fill(x0 + kFrame, y0 + kFrame, cell - 2 * kFrame, cell - 2 * kFrame, Colour(n, 210));
  const std::string digits = std::to_string(n);
  const int width = DigitFont::Width(static_cast<int>(digits.size())) * kScale;
  const int x = x0 + (cell - width) / 2;
  const int y = y0 + (cell - DigitFont::kRows * kScale) / 2;
  // The callback paints one font dot as a kScale square with its top left corner at (cx, cy).
  DigitFont::Draw(digits, x, y, kScale, [&](int cx, int cy) { canvas.Fill(cx, cy, kScale, kScale, {255, 255, 255}); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sprite-atlas OUTPUT.png\n");
    return 64;
  }
  Canvas canvas;
  for (int n = 1; n <= LocalSpriteAtlas::kCount; ++n) DrawCell(canvas, n);
  constexpr int side = LocalSpriteAtlas::kSide;
  // The last argument is the row stride in bytes; a result of 0 means failure.
  if (stbi_write_png(argv[1], side, side, 4, canvas.rgba.data(), side * 4) == 0) {
    std::fprintf(stderr, "sprite-atlas: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
