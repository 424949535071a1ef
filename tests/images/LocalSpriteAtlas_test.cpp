/*
 * Checks the embedded sheet of numbered pictures, first as decoded pixels and then as the sprite
 * list that Load makes from it. Both tests count cells row by row from the top left, so index n
 * holds picture n + 1.
 */
#include "images/LocalSpriteAtlas.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/TextureUploader.h"
#include "support/HeadlessUploader.h"

namespace vitrina {
namespace {

// Every cell of the embedded atlas is a picture of its own with white digits on it.
TEST(LocalSpriteAtlasTest, TheAtlasHoldsAHundredDistinctNumberedPictures) {
  const std::span<const unsigned char> png = LocalSpriteAtlas::Png();
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four bytes per pixel whatever the file holds, which the stride
  // below relies on. The buffer belongs to stb_image and is released with its own function.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4), stbi_image_free);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, LocalSpriteAtlas::kSide);
  ASSERT_EQ(h, LocalSpriteAtlas::kSide);
  // Equal cells collapse into one element, so a repeated picture would leave fewer than kCount.
  std::set<std::vector<std::uint8_t>> cells;
  for (int n = 0; n < LocalSpriteAtlas::kCount; ++n) {
    // With ten columns of 64 pixels, n = 25 gives column 5 and row 2, so x0 = 320 and y0 = 128.
    const int x0 = (n % LocalSpriteAtlas::kColumns) * LocalSpriteAtlas::kCell;
    const int y0 = (n / LocalSpriteAtlas::kColumns) * LocalSpriteAtlas::kCell;
    std::vector<std::uint8_t> cell;
    int white = 0;
    for (int y = y0; y < y0 + LocalSpriteAtlas::kCell; ++y) {
      for (int x = x0; x < x0 + LocalSpriteAtlas::kCell; ++x) {
        const stbi_uc* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        cell.insert(cell.end(), p, p + 4);
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
      }
    }
    EXPECT_GT(white, 50) << "picture " << n + 1;
    cells.insert(cell);
  }
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(LocalSpriteAtlas::kCount));
}

TEST(LocalSpriteAtlasTest, LoadMakesOneTextureAndAHundredCellsInNumberOrder) {
  // Declared before the runtime, so it is destroyed after it.
  testing::HeadlessUploader gl;
  engine::Runtime runtime;
  gl.Attach(runtime);
  ASSERT_TRUE(gl.ok()) << gl.error();
  std::string error;
  const std::vector<LocalSprite> sprites = LocalSpriteAtlas::Load(*runtime.Service<ui::TextureUploader>(), error);
  ASSERT_EQ(sprites.size(), 100u) << error;
  ASSERT_NE(sprites[0].atlas, nullptr);
  EXPECT_EQ(sprites[0].atlas->width(), LocalSpriteAtlas::kSide);
  for (const LocalSprite& s : sprites) EXPECT_EQ(s.atlas, sprites[0].atlas);
  EXPECT_EQ(sprites[0].number, 1);
  EXPECT_EQ(sprites[0].x, 0);
  EXPECT_EQ(sprites[11].x, 64);  // picture 12: second row, second column
  EXPECT_EQ(sprites[11].y, 64);
  EXPECT_EQ(sprites[99].number, 100);
  EXPECT_EQ(sprites[99].y, 9 * 64);
}

}  // namespace
}  // namespace vitrina
