#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

class SpriteLoader;

// The app's image registry: the loaders of remote pictures (list thumbnails and large pictures).
// UI thread only.
class ImageManager : public engine::Component {
 public:
  // Set by the screen construction.
  SpriteLoader* iconLoader = nullptr;
  SpriteLoader* imageLoader = nullptr;

  // The registry found among the live components on first use, then kept. Null when there is none.
  static ImageManager* Instance();

 private:
  static engine::SingleInstance<ImageManager> found_;
};

}  // namespace vitrina
