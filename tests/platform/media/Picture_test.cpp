/*
 * Checks that picture bytes are accepted or refused from their header, and that accepted ones
 * decode into BC1 blocks. The inputs are made in memory: one-colour PNGs written by stb, copies of
 * them with a falsified size, and JPEGs from the content host. A helper turns the error thrown by
 * the header reader into its text, so one table can hold both accepted and refused inputs. The
 * decoder tests check block counts and read the end colours back out of the blocks.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "content-host/CoverPicture.h"
#include "host-common/ReplySender.h"
#include "platform/media/Bc1Picture.h"
#include "platform/media/PictureDecoder.h"
#include "platform/media/PictureError.h"
#include "platform/media/PictureHeader.h"

namespace vitrina::media {
namespace {

// Appends rather than assigns, so the result is right however many pieces stb hands over; context
// must be the std::string whose address Png passes.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A PNG of one colour.
std::string Png(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
  std::string png;
  stbi_write_png_to_func(&Append, &png, width, height, 3, rgb.data(), width * 3);
  return png;
}

// The same PNG announcing another size in its header chunk (its checksum is not redone).
std::string WithPngSize(std::string png, std::uint32_t width, std::uint32_t height) {
  // A PNG opens with 8 signature bytes, 4 of chunk length and 4 of chunk type, so the width starts
  // at byte 16 and the height at 20. Both are big-endian: 4097 becomes 00 00 10 01.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// An empty result means the header was accepted; an exception of another type passes through and
// fails the test.
std::string Refusal(const std::string& bytes) {
  try {
    PictureHeader::Read(bytes);
  } catch (const PictureError& error) {
    return error.what();
  }
  return {};
}

TEST(PictureHeaderTest, ReadsTheSizeOfJpegsAndPngsAndRefusesWhatCannotBeAPicture) {
  const std::string jpeg = contenthost::CoverPicture::Jpeg(800, 452, "1480123");
  const std::string png = Png(8, 4, 10, 20, 30);
  struct Case {
    std::string name;
    std::string bytes;
    int width;           // 0: refused
    std::string reason;  // a fragment of the refusal
  };
  // 4097 x 1 has far fewer pixels than the accepted 4096 x 4096, so it is refused for the length
  // of a side, not for its area.
  const std::vector<Case> cases = {
      {"jpeg", jpeg, 800, ""},
      {"png", png, 8, ""},
      {"png at the largest size", WithPngSize(png, 4096, 4096), 4096, ""},
      {"empty", "", 0, "not a picture"},
      {"html page", "<!DOCTYPE html><html><body>404</body></html>", 0, "not a picture"},
      {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", 0, "not a picture"},
      {"jpeg header of 30000 x 30000", hostcommon::ReplySender::HugePictureHeader(), 0, "30000 x 30000"},
      {"png one pixel too wide", WithPngSize(png, 4097, 1), 0, "4097 x 1"},
      {"png of width 0", WithPngSize(png, 0, 4), 0, "0 x 4"},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2), 0, "truncated"},
      {"jpeg cut before its end marker", jpeg.substr(0, jpeg.size() - 2), 0, "truncated"},
      {"jpeg of its first bytes only", jpeg.substr(0, 3), 0, "truncated"},
      {"png cut in half", png.substr(0, png.size() / 2), 0, "truncated"},
      {"png of its signature only", png.substr(0, 8), 0, "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.width > 0) {
      EXPECT_EQ(Refusal(c.bytes), "");
      EXPECT_EQ(PictureHeader::Read(c.bytes).width, c.width);
    } else {
      // An accepted picture gives an empty refusal, in which a non-empty reason is not found, so
      // it fails here as well.
      EXPECT_NE(Refusal(c.bytes).find(c.reason), std::string::npos) << Refusal(c.bytes);
    }
  }
  EXPECT_EQ(PictureHeader::Read(jpeg).height, 452);
  EXPECT_EQ(PictureHeader::Read(jpeg).format, PictureHeader::Format::Jpeg);
  EXPECT_EQ(PictureHeader::Read(png).format, PictureHeader::Format::Png);
}

// The two 5-6-5 end colours of a BC1 block as 8-bit red, green, blue.
std::vector<int> EndColour(const Bc1Picture& picture, std::size_t block, int which) {
  const std::uint8_t* b = picture.blocks.data() + block * 8 + which * 2;
  // The colour is stored low byte first. Pure red is F800, stored as 00 F8: the shift by 11 leaves
  // 31, and 31 * 255 / 31 gives 255.
  const int c = b[0] | b[1] << 8;
  return {(c >> 11) * 255 / 31, (c >> 5 & 63) * 255 / 63, (c & 31) * 255 / 31};
}

TEST(PictureDecoderTest, DecodesIntoBc1BlocksOfEightBytesPerFourByFourPixels) {
  const Bc1Picture thumbnail = PictureDecoder::Decode(contenthost::CoverPicture::Jpeg(800, 452, "7"));
  EXPECT_EQ(thumbnail.width, 800);
  EXPECT_EQ(thumbnail.height, 452);
  // 800 / 4 = 200 blocks across and 452 / 4 = 113 down, at 8 bytes each.
  EXPECT_EQ(thumbnail.blocks.size(), 180800u);

  // Sides that are not a multiple of 4 are padded to whole blocks; the colour survives.
  const Bc1Picture odd = PictureDecoder::Decode(Png(5, 3, 255, 0, 0));
  EXPECT_EQ(odd.width, 5);
  EXPECT_EQ(odd.height, 3);
  // 5 pixels need two blocks across and 3 pixels need one down: 2 * 8 bytes.
  EXPECT_EQ(odd.blocks.size(), 16u);
  for (std::size_t block = 0; block < 2; ++block) {
    EXPECT_EQ(EndColour(odd, block, 0), (std::vector<int>{255, 0, 0}));
  }

  // Pixels that do not decode although the header reads well.
  EXPECT_THROW(PictureDecoder::Decode(WithPngSize(Png(8, 4, 1, 2, 3), 64, 64)), PictureError);
}

}  // namespace
}  // namespace vitrina::media
