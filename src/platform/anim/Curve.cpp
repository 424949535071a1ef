/*
 * Keeps keyframes in time order and finds a value by straight-line interpolation between the two
 * keys around the requested time.
 */
#include "platform/anim/Curve.h"

#include <algorithm>
#include <cassert>

namespace vitrina::anim {

Curve::Curve(std::initializer_list<Keyframe> keys) : keys_(keys) {
  assert(std::is_sorted(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }) &&
         "curve keys must be in time order");
}

Curve Curve::Constant(float value) { return Curve{{0, value}}; }

Curve Curve::Linear(float from, float to) { return Curve{{0, from}, {1, to}}; }

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // A numeric time here lies strictly between the first and last keys, so both neighbours exist.
  // Keys (0, 10) and (1, 20) at time 0.25 give 12.5.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * (time - a.time) / span;
}

}  // namespace vitrina::anim
