/*
 * Cuts the picture into 4 x 4 tiles, copies each into a scratch block and has stb_dxt encode it
 * straight into the output.
 */
#include "platform/media/Bc1Picture.h"

#include <stb_dxt.h>

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/ui/TextureUploader.h"

namespace vitrina::media {

Bc1Picture Bc1Picture::Compress(const std::uint8_t* rgba, int width, int height) {
  assert(rgba != nullptr && width > 0 && height > 0 && "Bc1Picture::Compress needs pixels");
  Bc1Picture picture;
  picture.width = width;
  picture.height = height;
  picture.blocks.resize(ui::TextureUploader::Bc1ByteSize(width, height));
  std::uint8_t* out = picture.blocks.data();
  std::array<std::uint8_t, 64> block{};
  const auto stride = static_cast<std::size_t>(width) * 4;
  for (int top = 0; top < height; top += 4) {
    for (int left = 0; left < width; left += 4) {
      for (int y = 0; y < 4; ++y) {
        // Rows past the bottom repeat the last one: with height 6, the tile at top 4 reads rows 4,
        // 5, 5 and 5.
        const std::uint8_t* row = rgba + static_cast<std::size_t>(std::min(top + y, height - 1)) * stride;
        for (int x = 0; x < 4; ++x) {
          const std::uint8_t* pixel = row + static_cast<std::size_t>(std::min(left + x, width - 1)) * 4;
          std::copy(pixel, pixel + 4, block.data() + (y * 4 + x) * 4);
        }
      }
      // The 0 leaves alpha out, which makes stb_dxt write 8 bytes a block; the step of `out` must
      // match.
      stb_compress_dxt_block(out, block.data(), 0, STB_DXT_NORMAL);
      out += 8;
    }
  }
  return picture;
}

}  // namespace vitrina::media
