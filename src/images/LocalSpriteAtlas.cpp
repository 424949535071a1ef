/*
 * Turns the embedded atlas into sprites in one pass: decode the PNG, check its size, upload it as
 * a single texture, then compute a rectangle for each picture. A failed step returns an empty
 * list.
 */
#include "images/LocalSpriteAtlas.h"

#include <string_view>

#include "images/LocalSpriteAtlasPng.h"
#include "platform/media/PictureDecoder.h"
#include "platform/media/PictureError.h"
#include "platform/ui/TextureUploader.h"

namespace vitrina {

std::span<const unsigned char> LocalSpriteAtlas::Png() { return LocalSpriteAtlasPng(); }

std::vector<LocalSprite> LocalSpriteAtlas::Load(ui::TextureUploader& uploader, std::string& error) {
  const std::span<const unsigned char> png = Png();
  media::Bc1Picture picture;
  try {
    picture = media::PictureDecoder::Decode(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  } catch (const media::PictureError& failure) {
    error = std::string("the local pictures' atlas does not decode: ") + failure.what();
    return {};
  }
  // The rectangles below are computed from constants, so this check is what keeps them inside the
  // texture.
  if (picture.width != kSide || picture.height != kSide) {
    error = "the local pictures' atlas is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
            ", not " + std::to_string(kSide) + " square";
    return {};
  }
  std::shared_ptr<const ui::Texture> atlas = uploader.UploadBc1(picture.width, picture.height, picture.blocks, error);
  if (!atlas) return {};
  std::vector<LocalSprite> sprites;
  for (int n = 1; n <= kCount; ++n) {
    const int cell = n - 1;
    // Number 14 is cell 13, so column 3 and row 1, which puts it at x 192, y 64. The sprites share
    // ownership of the one texture.
    sprites.push_back({atlas, n, (cell % kColumns) * kCell, (cell / kColumns) * kCell, kCell, kCell});
  }
  return sprites;
}

}  // namespace vitrina
