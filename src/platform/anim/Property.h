#pragma once

namespace vitrina::anim {

// The element properties a clip can drive.
enum class Property {
  OffsetX,  // engine::Element::offset().x, in the parent's units
  OffsetY,  // engine::Element::offset().y
  Scale,    // uniform scale
  Rotation,  // degrees, counter-clockwise about the element's pivot
  Opacity,  // 0..1
  Active,   // active when the value is 0.5 or more
};

}  // namespace vitrina::anim
