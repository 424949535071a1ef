#pragma once

#include <string>
#include <string_view>

namespace vitrina::contenthost {

// The cover pictures the host makes on the fly: a JPEG of the size asked for, its colours taken
// from the video's number, with that number drawn large across the middle, so that every video's
// cover looks different and can be told apart in a screenshot.
class CoverPicture {
 public:
  static constexpr int kMaxSide = 4096;

  // A JPEG of width x height (each 1 to kMaxSide) for `number`; only its digits are drawn.
  // The same arguments give the same bytes. Any thread.
  static std::string Jpeg(int width, int height, std::string_view number);
};

}  // namespace vitrina::contenthost
