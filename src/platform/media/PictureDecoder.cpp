/*
 * Checks a picture's header, decodes its pixels with stb_image and compresses them, reporting
 * pixels that fail to decode as a PictureError.
 */
#include "platform/media/PictureDecoder.h"

#include <stb_image.h>

#include <memory>
#include <string>

#include "platform/media/PictureError.h"
#include "platform/media/PictureHeader.h"

namespace vitrina::media {

Bc1Picture PictureDecoder::Decode(std::string_view bytes) {
  const PictureHeader header = PictureHeader::Read(bytes);
  int width = 0;
  int height = 0;
  int components = 0;
  // The final 4 makes stb_image return RGBA whatever the file holds, as Compress expects;
  // `components` receives the file's own channel count. The pixels are freed on a throw too.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                            &height, &components, 4),
      &stbi_image_free);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    throw PictureError(std::string("a picture that cannot be decoded: ") + (reason != nullptr ? reason : "unknown"));
  }
  if (width != header.width || height != header.height) throw PictureError("a picture whose size changed while decoding");
  return Bc1Picture::Compress(pixels.get(), width, height);
}

}  // namespace vitrina::media
