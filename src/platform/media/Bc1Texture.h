#pragma once

#include <utility>

#include "platform/media/Bc1Picture.h"
#include "platform/ui/Texture.h"

namespace vitrina::media {

// A texture whose pixels are a BC1 picture kept compressed in memory.
struct Bc1Texture : ui::Texture {
  explicit Bc1Texture(Bc1Picture compressed) : picture(std::move(compressed)) {
    width = picture.width;
    height = picture.height;
  }

  Bc1Picture picture;
};

}  // namespace vitrina::media
