#pragma once

#include <string>
#include <string_view>

namespace vitrina::fuzz {

// Fuzz target "picture_header": any bytes as a downloaded picture's body, read by
// media::PictureHeader. A body is refused with a PictureError or accepted as the format its
// first bytes announce, with both sides within 1 to PictureHeader::kMaxSide and, for a PNG, its
// end chunk last.
class PictureHeaderCheck {
 public:
  static std::string Run(std::string_view input);
};

}  // namespace vitrina::fuzz
