/*
 * Four floats, w also zero by default; equality allows no tolerance.
 */
#pragma once

namespace vitrina::engine {

struct Vec4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  friend bool operator==(const Vec4& a, const Vec4& b) = default;
};

}  // namespace vitrina::engine
