/*
 * Draws digits by calling back for each lit cell of a small bitmap font, leaving it to the caller
 * how a cell is painted.
 */
#include "digit-font/DigitFont.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vitrina::digitfont {

namespace {

// Digits 0-9, one row a byte, the leftmost column in bit 4.
constexpr std::array<std::array<std::uint8_t, DigitFont::kRows>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

}  // namespace

void DigitFont::Draw(std::string_view digits, int left, int top, int scale, const std::function<void(int x, int y)>& cell) {
  for (std::size_t d = 0; d < digits.size(); ++d) {
    // d still counts a skipped character, so it leaves a gap one digit wide.
    if (digits[d] < '0' || digits[d] > '9') continue;
    const auto& glyph = kDigits[static_cast<std::size_t>(digits[d] - '0')];
    // With left 10 and scale 4, the third digit (d = 2) starts at 10 + 2 * 6 * 4 = 58.
    const int x0 = left + static_cast<int>(d) * kAdvance * scale;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        // Column 0 reads bit 4 and column 4 reads bit 0; >> binds tighter than &.
        if ((glyph[static_cast<std::size_t>(row)] >> (kColumns - 1 - col) & 1) != 0) cell(x0 + col * scale, top + row * scale);
      }
    }
  }
}

}  // namespace vitrina::digitfont
