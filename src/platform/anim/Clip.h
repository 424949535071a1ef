#pragma once

#include <string>
#include <vector>

#include "platform/anim/Curve.h"
#include "platform/anim/Pose.h"
#include "platform/anim/Property.h"

namespace vitrina::anim {

// The look of a state over its normalised time: one curve per driven property of the animated
// element (empty path) or of an element below it (child names joined by '/').
// NOTE: driving Active of the animated element itself to off disables its Animator, which then
// stops advancing until something else activates the element again.
class Clip {
 public:
  struct Binding {
    std::string path;
    Property property;
    Curve curve;
  };

  // Adds or replaces the curve for this property and path.
  Clip& Set(Property property, Curve curve, std::string path = "");
  const std::vector<Binding>& bindings() const { return bindings_; }

  Pose Sample(float normalizedTime) const;

 private:
  std::vector<Binding> bindings_;
};

}  // namespace vitrina::anim
