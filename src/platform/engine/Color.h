#pragma once

namespace vitrina::engine {

// A colour with float channels, each expected in 0..1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  friend bool operator==(const Color& x, const Color& y) = default;
};

}  // namespace vitrina::engine
