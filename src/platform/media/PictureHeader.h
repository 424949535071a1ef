#pragma once

#include <string_view>

namespace vitrina::media {

// What a picture's bytes announce before any pixel is decoded. JPEG and PNG are the formats read.
struct PictureHeader {
  // The largest width and height accepted: a bigger picture is refused before decoding.
  static constexpr int kMaxSide = 4096;

  enum class Format { Jpeg, Png };
  Format format = Format::Jpeg;
  int width = 0;
  int height = 0;

  // Reads the format and the size from the header, then checks that the body is complete (a
  // JPEG has its end-of-image marker after the scan, a PNG ends with its end chunk). Any thread.
  // Throws PictureError for a body that is not a JPEG or a PNG, announces a side of 0 or more
  // than kMaxSide (judged before the rest of the body is looked at), is damaged or truncated.
  static PictureHeader Read(std::string_view bytes);
};

}  // namespace vitrina::media
