/*
 * Stores one curve per pair of property and path, and samples them all at one normalised time into
 * a Pose.
 */
#include "platform/anim/Clip.h"

namespace vitrina::anim {

Clip& Clip::Set(Property property, Curve curve, std::string path) {
  // A replaced curve keeps its place in the list.
  for (Binding& b : bindings_) {
    if (b.property == property && b.path == path) {
      b.curve = std::move(curve);
      return *this;
    }
  }
  bindings_.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

Pose Clip::Sample(float normalizedTime) const {
  Pose pose;
  for (const Binding& b : bindings_) pose.Set(b.path, b.property, b.curve.Evaluate(normalizedTime));
  return pose;
}

}  // namespace vitrina::anim
