#pragma once

#include <string_view>

#include "platform/media/Bc1Picture.h"

namespace vitrina::media {

// Turns a downloaded or read picture body into a BC1 picture: the header is checked first
// (PictureHeader::Read), then the pixels are decoded and block-compressed. About 11 ms for an
// 800 x 452 JPEG: workers only, never the UI thread or the network thread.
class PictureDecoder {
 public:
  // Any thread. Throws PictureError (see PictureHeader::Read; also for pixels that do not decode).
  static Bc1Picture Decode(std::string_view bytes);
};

}  // namespace vitrina::media
