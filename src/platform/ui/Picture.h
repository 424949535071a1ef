#pragma once

#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/ui/Texture.h"

namespace vitrina::ui {

// A picture widget: draws its texture tinted by `color` over its element's rectangle, stretched, or
// with `preserveAspect` as large as fits in the middle of it; nothing while it holds none. With a
// `cornerRadius` (in the element's units) the drawn picture's corners are rounded with smooth
// edges. UI thread only.
class Picture : public engine::Component {
 public:
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
  engine::Color color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }

  // The address of the picture a loader has bound this widget to, or the name of the built-in
  // icon it was given (empty: none), and whether that picture is what it shows now. Whoever sets
  // the picture keeps both up to date; the platform only reports them.
  const std::string& address() const { return address_; }
  void SetAddress(std::string address) { address_ = std::move(address); }
  bool pictureShown() const { return pictureShown_; }
  void SetPictureShown(bool shown) { pictureShown_ = shown; }

 private:
  std::shared_ptr<const Texture> texture_;
  engine::Color color_{1, 1, 1, 1};
  bool preserveAspect_ = false;
  float cornerRadius_ = 0;
  std::string address_;
  bool pictureShown_ = false;
};

}  // namespace vitrina::ui
