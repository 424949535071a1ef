/*
 * Three floats, zero by default, compared exactly, component by component.
 */
#pragma once

namespace vitrina::engine {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend bool operator==(const Vec3& a, const Vec3& b) = default;
};

}  // namespace vitrina::engine
