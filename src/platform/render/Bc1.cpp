/*
 * Unpacks 8-byte blocks, each covering 4x4 pixels, into one RGBA buffer. Each block gives two end
 * colours, from which a palette of four is built, and then a 2-bit palette index for each pixel.
 */
#include "platform/render/Bc1.h"

#include <array>

namespace vitrina::render {

namespace {

std::array<std::uint8_t, 3> Expand565(unsigned c) {
  const unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // The top bits are repeated in the low ones so that the full range is reached: 31 gives 248 | 7
  // = 255, where a plain shift would stop at 248.
  return {static_cast<std::uint8_t>((r << 3) | (r >> 2)), static_cast<std::uint8_t>((g << 2) | (g >> 4)),
          static_cast<std::uint8_t>((b << 3) | (b >> 2))};
}

}  // namespace

std::vector<std::uint8_t> DecodeBc1(int width, int height, std::span<const std::uint8_t> blocks) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // Rounded up, so a width of 5 takes 2 blocks.
  const int across = (width + 3) / 4;
  for (int by = 0; by < (height + 3) / 4; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      const std::uint8_t* block = blocks.data() + (static_cast<std::size_t>(by) * across + bx) * 8;
      const unsigned c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
      std::array<std::array<std::uint8_t, 3>, 4> palette{Expand565(c0), Expand565(c1)};
      for (int ch = 0; ch < 3; ++ch) {
        const int a = palette[0][ch], b = palette[1][ch];
        // The order of the packed end colours selects the mode. With a = 255 and b = 0 the first
        // gives 170 and 85, the second 127 and 0.
        if (c0 > c1) {
          palette[2][ch] = static_cast<std::uint8_t>((2 * a + b) / 3);
          palette[3][ch] = static_cast<std::uint8_t>((a + 2 * b) / 3);
        } else {
          palette[2][ch] = static_cast<std::uint8_t>((a + b) / 2);
          palette[3][ch] = 0;
        }
      }
      const std::uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (static_cast<std::uint32_t>(block[7]) << 24);
      for (int py = 0; py < 4; ++py) {
        for (int px = 0; px < 4; ++px) {
          const int x = bx * 4 + px, y = by * 4 + py;
          // Blocks at the right and bottom edges may reach past the image; those pixels have no
          // place in the buffer.
          if (x >= width || y >= height) continue;
          // Indices run row by row from the lowest bits: px = 1, py = 2 is pixel 9, at bit 18.
          const auto& colour = palette[(indices >> (2 * (py * 4 + px))) & 3];
          std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
          out[0] = colour[0];
          out[1] = colour[1];
          out[2] = colour[2];
          out[3] = 255;
        }
      }
    }
  }
  return rgba;
}

}  // namespace vitrina::render
