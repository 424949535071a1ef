/*
 * Uploads textures through a real headless GL context and reads back their format, size and
 * lifetime, then checks the BC1 decoder without GL. An upload returns a shared handle, or null
 * with a reason in the error string. The uploader's live counts fall when the last handle goes. If
 * that happens on another thread, the GL texture itself stays until ReleasePending runs on the
 * thread that has the context.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <stb_dxt.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Bc1.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlTextureUploader.h"

namespace vitrina::render {
namespace {

class TexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context = GlContext::Create({.headless = true, .width = 64, .height = 64}, error);
    // A fatal failure in SetUp keeps the test body from running, so the tests use the context
    // without checking it.
    ASSERT_NE(context, nullptr) << error;
    EXPECT_NE(context->RendererName().find("EGL 1."), std::string::npos) << context->RendererName();
  }

  std::unique_ptr<GlContext> context;
};

// A 4x4 block per colour, compressed by stb_dxt as the picture loader does.
std::vector<std::uint8_t> Bc1Of(const std::vector<std::array<std::uint8_t, 4>>& blockColours) {
  std::vector<std::uint8_t> out;
  for (const auto& colour : blockColours) {
    std::array<std::uint8_t, 64> pixels;
    // Pixel i starts at byte i * 4, so the 16 pixels fill the 64 bytes.
    for (int i = 0; i < 16; ++i) std::copy(colour.begin(), colour.end(), pixels.begin() + i * 4);
    std::array<std::uint8_t, 8> block;
    // The 0 asks for no alpha, which gives an 8-byte BC1 block. With alpha the function writes 16
    // bytes, past the end of `block`.
    stb_compress_dxt_block(block.data(), pixels.data(), 0, STB_DXT_HIGHQUAL);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

TEST_F(TexturesTest, UploadsKeepTheirFormatSizeAndBytesUntilTheLastOwnerLetsGo) {
  // Both runs take the same input; only the stored size and compressed() may differ when the
  // blocks are decoded before the upload.
  for (const bool allowCompressed : {true, false}) {
    GlTextureUploader uploader(*context, allowCompressed);
    EXPECT_EQ(uploader.compressedUploads(), allowCompressed) << "llvmpipe has S3TC";
    std::string error;
    const std::vector<std::uint8_t> rgba(6 * 3 * 4, 200);
    auto plain = uploader.UploadRgba8(6, 3, rgba, error);
    ASSERT_NE(plain, nullptr) << error;
    EXPECT_EQ(plain->format(), ui::PixelFormat::Rgba8);
    EXPECT_EQ(plain->byteSize(), 72u);
    EXPECT_NE(plain->glName(), 0u);

    // 6x3 pixels take 2x1 blocks: 16 bytes compressed, 72 decoded.
    auto blocks = uploader.UploadBc1(6, 3, Bc1Of({{255, 0, 0, 255}, {0, 0, 255, 255}}), error);
    ASSERT_NE(blocks, nullptr) << error;
    // The format names what was handed in, so it stays Bc1 even where the pixels were decoded;
    // compressed() tells the two apart.
    EXPECT_EQ(blocks->format(), ui::PixelFormat::Bc1);
    EXPECT_EQ(blocks->byteSize(), allowCompressed ? 16u : 72u);
    EXPECT_EQ(blocks->compressed(), allowCompressed);
    EXPECT_EQ(uploader.liveTextures(), 2u);
    // 72 + 16 = 88 bytes with compression, 72 + 72 = 144 without.
    EXPECT_EQ(uploader.liveBytes(), 72u + blocks->byteSize());

    // With a second handle to the same texture, resetting the first must not lower the count.
    auto second_owner = blocks;
    blocks.reset();
    EXPECT_EQ(uploader.liveTextures(), 2u);
    second_owner.reset();
    plain.reset();
    EXPECT_EQ(uploader.liveTextures(), 0u);
    EXPECT_EQ(uploader.liveBytes(), 0u);
  }
}

TEST_F(TexturesTest, PixelsOfTheWrongSizeAreRefusedWithAReason) {
  GlTextureUploader uploader(*context);
  std::string error;
  const std::vector<std::uint8_t> bytes(40);
  struct Case {
    bool bc1;
    int width, height;
  };
  // None of these sizes takes 40 bytes: 3x3 RGBA needs 36, and 8x8 BC1 is 4 blocks of 8 bytes, 32.
  // The zero width and the negative width must be refused as well.
  for (const Case c : {Case{false, 3, 3}, Case{false, 0, 10}, Case{true, 8, 8}, Case{true, -4, 4}}) {
    // Cleared so that the message of the case before cannot satisfy the check.
    error.clear();
    auto texture = c.bc1 ? uploader.UploadBc1(c.width, c.height, bytes, error) : uploader.UploadRgba8(c.width, c.height, bytes, error);
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(error.find("not 40"), std::string::npos) << error;
  }
  EXPECT_EQ(uploader.liveTextures(), 0u);
}

TEST_F(TexturesTest, ATextureLetGoOnAnotherThreadIsDeletedOnTheUiThreadLater) {
  GlTextureUploader uploader(*context);
  std::string error;
  auto texture = uploader.UploadRgba8(1, 1, std::vector<std::uint8_t>(4, 9), error);
  ASSERT_NE(texture, nullptr);
  // The number is kept because the handle is moved away below, while the GL name still has to be
  // looked up.
  const unsigned name = texture->glName();
  // The lambda takes the only handle, so the reset on the worker is the last release. Joining at
  // once means the checks below run after it.
  std::thread([owned = std::move(texture)]() mutable { owned.reset(); }).join();
  // The count drops at the release, before the GL texture is deleted.
  EXPECT_EQ(uploader.liveTextures(), 0u);
  EXPECT_TRUE(glIsTexture(name)) << "no GL call may run on the worker";
  uploader.ReleasePending();
  EXPECT_FALSE(glIsTexture(name));
}

TEST(Bc1Test, DecodingGivesTheBlocksColoursAndCropsPartialBlocks) {
  // Channels of only 0 and 255 survive BC1's 5 and 6 bit endpoints exactly, so the decoded pixels
  // can be compared for equality.
  const std::vector<std::array<std::uint8_t, 4>> colours = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  const std::vector<std::uint8_t> blocks = Bc1Of(colours);
  // 6x5 pixels: 2x2 blocks, the right column and the bottom row cut.
  const std::vector<std::uint8_t> rgba = DecodeBc1(6, 5, blocks);
  ASSERT_EQ(rgba.size(), 6u * 5 * 4);
  auto pixel = [&](int x, int y) {
    // Rows are 6 pixels wide without padding: pixel (3, 4) starts at (4 * 6 + 3) * 4 = 108.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 6 + x) * 4];
    return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), colours[0]);
  // One pixel is read from each block: x = 5 lies in the second column of blocks (5 / 4 = 1), and
  // y = 4 below lies in the second row.
  EXPECT_EQ(pixel(5, 0), colours[1]);
  EXPECT_EQ(pixel(3, 4), colours[2]);
  EXPECT_EQ(pixel(4, 4), colours[3]);
}

}  // namespace
}  // namespace vitrina::render
