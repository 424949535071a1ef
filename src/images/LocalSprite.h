#pragma once

#include <memory>

#include "platform/ui/Texture.h"

namespace vitrina {

// One of the app's numbered local pictures: its cell of the shared atlas texture, in pixels from
// the atlas's top-left corner. An empty sprite has no atlas.
struct LocalSprite {
  std::shared_ptr<const ui::Texture> atlas;
  int number = 0;  // 1-based, as drawn on the picture
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace vitrina
