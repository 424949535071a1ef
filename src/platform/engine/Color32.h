#pragma once

#include <cmath>
#include <cstdint>

#include "platform/engine/Color.h"

namespace vitrina::engine {

// A colour with 8-bit channels.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  // Each channel is clamped to 0..1 (NaN reads as 0), then value * 255 is rounded to the nearest byte.
  static Color32 FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  // Each channel divided by 255.
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  friend bool operator==(const Color32& x, const Color32& y) = default;

 private:
  static std::uint8_t ToByte(float value) {
    const float clamped = !(value > 0) ? 0.0f : (value > 1 ? 1.0f : value);
    return static_cast<std::uint8_t>(std::lround(clamped * 255));
  }
};

}  // namespace vitrina::engine
