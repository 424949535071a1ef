#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Texture.h"

namespace vitrina::ui {

// A picture widget: draws its texture stretched over its element's rectangle, or nothing when it
// holds none. UI thread only.
class Picture : public engine::Component {
 public:
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }

 private:
  std::shared_ptr<const Texture> texture_;
};

}  // namespace vitrina::ui
