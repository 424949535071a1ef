/*
 * Paints a cover in memory and encodes it as JPEG. The number's hash picks a base colour, a
 * gradient of it fills an RGB buffer, and the digits are drawn over that twice, shadow then white,
 * before the encoder appends its output to a string. Nothing is kept between calls, and the colour
 * depends on the whole number while only its digits are drawn.
 */
#include "content-host/CoverPicture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "digit-font/DigitFont.h"

namespace vitrina::contenthost {

namespace {

using digitfont::DigitFont;

struct Rgb {
  int r, g, b;
};

// A saturated colour from the number's hash: hue spread around the wheel.
Rgb ColourOf(std::string_view number) {
  std::uint32_t hash = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, so the colour
  // does not depend on the platform.
  for (const char c : number) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  const int hue = static_cast<int>(hash % 360);
  const int sector = hue / 60;
  // `rise` is the position within a 60-degree sector, scaled to 0-255. Hue 90 is sector 1 with
  // rise 127, so down = 200 - 79 = 121 and the colour is {121, 200, 40}.
  const int rise = (hue % 60) * 255 / 60;
  const int high = 200;
  const int low = 40;
  const int up = low + (high - low) * rise / 255;
  const int down = high - (high - low) * rise / 255;
  switch (sector) {
    case 0: return {high, up, low};
    case 1: return {down, high, low};
    case 2: return {low, high, up};
    case 3: return {low, down, high};
    case 4: return {up, low, high};
    default: return {high, low, down};
  }
}

// The encoder may call this many times for one picture, so each piece is appended; `context` is
// the string passed to stbi_write_jpg_to_func.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string CoverPicture::Jpeg(int width, int height, std::string_view number) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("a cover of " + std::to_string(width) + " x " + std::to_string(height));
  }
  std::string digits;
  for (const char c : number) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  const Rgb colour = ColourOf(number);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // A vertical gradient from the colour to a darker shade of it.
  for (int y = 0; y < height; ++y) {
    // Runs from 100 percent in the top row to 55 in the bottom one, taking a channel of 200 down
    // to 110. The max avoids a division by zero when the height is 1.
    const int shade = 100 - 45 * y / std::max(1, height - 1);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
      pixel[0] = static_cast<std::uint8_t>(colour.r * shade / 100);
      pixel[1] = static_cast<std::uint8_t>(colour.g * shade / 100);
      pixel[2] = static_cast<std::uint8_t>(colour.b * shade / 100);
    }
  }
  if (!digits.empty()) {
    // Digits fitting 80% of the width and 40% of the height, in white with a dark shadow.
    const int columns = DigitFont::Width(static_cast<int>(digits.size()));
    // The scale never drops below 1, so on a very small picture the digits can be larger than the
    // picture and `left` or `top` negative.
    const int scale = std::max(1, std::min(width * 8 / 10 / columns, height * 4 / 10 / DigitFont::kRows));
    const int left = (width - columns * scale) / 2;
    const int top = (height - DigitFont::kRows * scale) / 2;
    const int shadow = std::max(1, scale / 4);
    // The shadow must come first, since the white pass at offset 0 paints over it.
    for (const auto& [offset, value] : {std::pair{shadow, 20}, std::pair{0, 250}}) {
      DigitFont::Draw(digits, left + offset, top + offset, scale, [&, value = value](int x0, int y0) {
        // Each font cell is a square of `scale` pixels, clipped here to the picture so that
        // oversized digits cannot write outside the buffer.
        for (int y = std::max(0, y0); y < std::min(height, y0 + scale); ++y) {
          for (int x = std::max(0, x0); x < std::min(width, x0 + scale); ++x) {
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(value);
          }
        }
      });
    }
  }
  std::string jpeg;
  if (stbi_write_jpg_to_func(&AppendBytes, &jpeg, width, height, 3, pixels.data(), 85) == 0) {
    throw std::runtime_error("the cover could not be encoded");
  }
  return jpeg;
}

}  // namespace vitrina::contenthost
