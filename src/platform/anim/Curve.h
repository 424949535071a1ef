#pragma once

#include <initializer_list>
#include <vector>

namespace vitrina::anim {

struct Keyframe {
  float time = 0;  // normalised time of the state, 0..1
  float value = 0;
};

// A value over a state's normalised time: keyframes joined by straight lines, held flat before
// the first key and after the last. An empty curve evaluates to 0.
class Curve {
 public:
  Curve() = default;
  // Keys must be given in increasing time order.
  Curve(std::initializer_list<Keyframe> keys);

  static Curve Constant(float value);
  // From `from` at time 0 to `to` at time 1.
  static Curve Linear(float from, float to);

  float Evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace vitrina::anim
