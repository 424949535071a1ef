#pragma once

#include "platform/engine/Vec3.h"

namespace vitrina::engine {

// An axis-aligned box: its centre and its half-size along each axis.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  friend bool operator==(const Bounds& a, const Bounds& b) = default;
};

}  // namespace vitrina::engine
