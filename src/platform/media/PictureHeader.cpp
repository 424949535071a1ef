#include "platform/media/PictureHeader.h"

#include <cstdint>
#include <string>

#include "platform/media/PictureError.h"

namespace vitrina::media {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The length, type and checksum of the empty end chunk every PNG closes with.
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

unsigned Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
unsigned Word(std::string_view bytes, std::size_t at) { return Byte(bytes, at) << 8 | Byte(bytes, at + 1); }
std::uint32_t Long(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Word(bytes, at)) << 16 | Word(bytes, at + 2);
}

// A start-of-frame marker: C0-CF but for C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning).
bool IsFrameMarker(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size is judged as soon as it is read, before the rest of the body is looked at.
void CheckSize(const PictureHeader& header) {
  const int most = PictureHeader::kMaxSide;
  if (header.width <= 0 || header.height <= 0 || header.width > most || header.height > most) {
    throw PictureError("a picture of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       ", outside 1 x 1 to " + std::to_string(most) + " x " + std::to_string(most));
  }
}

[[noreturn]] void Truncated() { throw PictureError("a truncated picture"); }

// Walks the JPEG's segments by their lengths to the frame header (for the size) and on to the
// first scan; inside entropy-coded data a 0xFF byte is only ever followed by 0x00 or a restart
// marker, so the first FF D9 after the scan's start is the end of the image.
void ReadJpeg(std::string_view bytes, PictureHeader& header) {
  std::size_t at = 2;  // after FF D8
  bool sized = false;
  while (true) {
    if (at + 4 > bytes.size()) Truncated();
    if (Byte(bytes, at) != 0xFF) throw PictureError("a damaged picture (a JPEG segment without its marker)");
    const unsigned marker = Byte(bytes, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) Truncated();  // the end of the image before any scan
    const std::size_t length = Word(bytes, at + 2);
    if (length < 2) throw PictureError("a damaged picture (a JPEG segment of length " + std::to_string(length) + ")");
    if (IsFrameMarker(marker)) {
      if (at + 9 > bytes.size()) Truncated();
      header.height = static_cast<int>(Word(bytes, at + 5));
      header.width = static_cast<int>(Word(bytes, at + 7));
      CheckSize(header);
      sized = true;
    }
    at += 2 + length;
    if (marker == 0xDA) break;  // start of scan: entropy-coded data follows
  }
  if (!sized) throw PictureError("a damaged picture (a JPEG scan before its frame header)");
  for (; at + 1 < bytes.size(); ++at) {
    if (Byte(bytes, at) == 0xFF && Byte(bytes, at + 1) == 0xD9) return;
  }
  Truncated();
}

void ReadPng(std::string_view bytes, PictureHeader& header) {
  // The signature, then the header chunk: length 13, "IHDR", width and height.
  if (bytes.size() < 33) Truncated();
  if (bytes.substr(12, 4) != "IHDR") throw PictureError("a damaged picture (a PNG without its header chunk)");
  const std::uint32_t width = Long(bytes, 16);
  const std::uint32_t height = Long(bytes, 20);
  header.width = width > 0x7fffffffu ? 0x7fffffff : static_cast<int>(width);
  header.height = height > 0x7fffffffu ? 0x7fffffff : static_cast<int>(height);
  CheckSize(header);
  if (!bytes.ends_with(kPngEnd)) Truncated();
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
  if (header.format == Format::Jpeg) {
    ReadJpeg(bytes, header);
  } else {
    ReadPng(bytes, header);
  }
  return header;
}

}  // namespace vitrina::media
