#pragma once

#include <functional>
#include <string_view>

namespace vitrina::digitfont {

// The blocky digits the tools draw into the pictures they make (the content host's covers, the
// local sprite atlas), so that a picture on screen says which one it is: each digit a 5 x 7 grid
// of square cells, with a column of space after it. Any thread.
class DigitFont {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 7;
  static constexpr int kAdvance = kColumns + 1;

  // How many grid columns `count` digits take side by side (no space after the last).
  static constexpr int Width(int count) { return count * kAdvance - 1; }

  // Calls `cell(x, y)` with the top-left pixel (y down) of every lit cell of `digits`, drawn side by
  // side from (left, top) in cells of `scale` pixels, digit after digit, each one row by row from
  // the top and left to right. A character other than 0-9 takes its room and lights nothing.
  static void Draw(std::string_view digits, int left, int top, int scale, const std::function<void(int x, int y)>& cell);
};

}  // namespace vitrina::digitfont
