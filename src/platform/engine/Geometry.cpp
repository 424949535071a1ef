/*
 * Builds rotations, inverts affine maps and finds the upright box around a mapped rectangle, all
 * on the coefficient layout of Transform2D.
 */
#include "platform/engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vitrina::engine {

Transform2D Transform2D::Rotation(float degrees) {
  if (degrees == 0) return {};
  const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const auto cos = static_cast<float>(std::cos(radians));
  const auto sin = static_cast<float>(std::sin(radians));
  return {cos, sin, -sin, cos, 0, 0};
}

// Inverts the 2x2 part, then sends the negated translation through it: scale 2 with tx 6 becomes
// scale 0.5 with tx -3.
Transform2D Transform2D::Inverse() const {
  const float det = Determinant();
  const float ia = d / det;
  const float ib = -b / det;
  const float ic = -c / det;
  const float id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// An affine map turns a rectangle into a parallelogram whose extremes lie at its corners, so four
// mapped points are enough.
Rect Transform2D::MapBounds(const Rect& r) const {
  const Vec2 corners[4] = {Apply({r.x, r.y}), Apply({r.x + r.width, r.y}), Apply({r.x, r.y + r.height}),
                           Apply({r.x + r.width, r.y + r.height})};
  float min_x = corners[0].x;
  float max_x = corners[0].x;
  float min_y = corners[0].y;
  float max_y = corners[0].y;
  for (const Vec2& p : corners) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

}  // namespace vitrina::engine
