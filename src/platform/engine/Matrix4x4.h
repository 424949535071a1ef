#pragma once

#include <array>

namespace vitrina::engine {

// A 4x4 matrix, its sixteen values in column-major order.
struct Matrix4x4 {
  std::array<float, 16> m{};

  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;
};

}  // namespace vitrina::engine
