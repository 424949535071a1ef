/*
 * Reads the input as a picture header and judges the result. A PictureError is a proper refusal
 * and ends the check well; another standard exception is reported, and an accepted header goes on
 * to the tests of format, sides and ending.
 */
#include "checks/PictureHeaderCheck.h"

#include <exception>

#include "platform/media/PictureError.h"
#include "platform/media/PictureHeader.h"

namespace vitrina::fuzz {

std::string PictureHeaderCheck::Run(std::string_view input) {
  using media::PictureHeader;
  PictureHeader header;
  try {
    header = PictureHeader::Read(input);
  } catch (const media::PictureError&) {
    return "";
  } catch (const std::exception& error) {
    return std::string("a failure other than PictureError: ") + error.what();
  }
  const bool jpeg = input.starts_with("\xFF\xD8\xFF");
  // An accepted body without the JPEG start has to be reported as PNG, since no third format is
  // expected.
  if (header.format != (jpeg ? PictureHeader::Format::Jpeg : PictureHeader::Format::Png)) {
    return "the format read is not the one the first bytes announce";
  }
  if (header.width < 1 || header.height < 1 || header.width > PictureHeader::kMaxSide ||
      header.height > PictureHeader::kMaxSide) {
    return "accepted a picture of " + std::to_string(header.width) + " x " + std::to_string(header.height);
  }
  if (!jpeg && !input.ends_with(std::string_view("IEND\xae\x42\x60\x82", 8))) return "accepted a PNG without its end chunk";
  return "";
}

}  // namespace vitrina::fuzz
