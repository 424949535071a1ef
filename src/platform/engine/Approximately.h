#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vitrina::engine {

// The platform's float tolerance: a and b differ by less than a millionth of the larger of the
// two, or by less than eight times the smallest positive float when both are near zero.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace vitrina::engine
