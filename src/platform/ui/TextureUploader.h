#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/Texture.h"

namespace vitrina::ui {

// Makes textures from pixels: the runtime service `ui::TextureUploader`, registered by the renderer
// while its GL context lives. Runs without it (a sync-only run creates no context) see no service.
// UI thread only; the pixels may be freed once the call returns.
class TextureUploader {
 public:
  virtual ~TextureUploader() = default;

  // `pixels`: width * height * 4 bytes, rows from the top down. Null with `error` set when the sizes
  // do not match or the GPU refuses the texture.
  virtual std::shared_ptr<const Texture> UploadRgba8(int width, int height, std::span<const std::uint8_t> pixels,
                                                     std::string& error) = 0;
  // `blocks`: Bc1ByteSize(width, height) bytes, block rows from the top down. Uploaded compressed where
  // the context has S3TC, decoded to RGBA8 where it has not. Null with `error` set as above.
  virtual std::shared_ptr<const Texture> UploadBc1(int width, int height, std::span<const std::uint8_t> blocks,
                                                   std::string& error) = 0;

  // The bytes of a BC1 picture: 8 per 4x4 block, partial blocks counted whole.
  static std::size_t Bc1ByteSize(int width, int height) {
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * 8;
  }
};

}  // namespace vitrina::ui
