#include "platform/media/PictureHeader.h"

#include <stb_image.h>

#include <array>
#include <climits>
#include <string>

#include "platform/media/PictureError.h"

namespace vitrina::media {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The length, type and checksum of the empty end chunk every PNG closes with.
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

unsigned char Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// True when the JPEG's end-of-image marker follows its first scan. Markers before the scan are
// walked by their lengths; inside entropy-coded data a 0xFF byte is only ever followed by 0x00
// or a restart marker, so the first FF D9 after the scan's start is the end of the image.
bool JpegIsComplete(std::string_view bytes) {
  std::size_t at = 2;  // after FF D8
  while (at + 4 <= bytes.size()) {
    if (Byte(bytes, at) != 0xFF) return false;
    const unsigned char marker = Byte(bytes, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = (static_cast<std::size_t>(Byte(bytes, at + 2)) << 8) | Byte(bytes, at + 3);
    if (length < 2) return false;
    at += 2 + length;
    if (marker == 0xDA) {  // start of scan: entropy-coded data follows
      for (; at + 1 < bytes.size(); ++at) {
        if (Byte(bytes, at) == 0xFF && Byte(bytes, at + 1) == 0xD9) return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace

PictureHeader PictureHeader::Read(std::string_view bytes) {
  PictureHeader header;
  if (bytes.size() >= 3 && Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xD8 && Byte(bytes, 2) == 0xFF) {
    header.format = Format::Jpeg;
  } else if (bytes.starts_with(kPngSignature)) {
    header.format = Format::Png;
  } else {
    throw PictureError("not a picture (neither JPEG nor PNG)");
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw PictureError("a picture body over 2 GB");

  int components = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  if (stbi_info_from_memory(data, static_cast<int>(bytes.size()), &header.width, &header.height, &components) == 0) {
    throw PictureError("a truncated or damaged picture header");
  }
  if (header.width <= 0 || header.height <= 0 || header.width > kMaxSide || header.height > kMaxSide) {
    throw PictureError("a picture of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       ", larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
  }
  const bool complete = header.format == Format::Jpeg ? JpegIsComplete(bytes) : bytes.ends_with(kPngEnd);
  if (!complete) throw PictureError("a truncated picture");
  return header;
}

}  // namespace vitrina::media
