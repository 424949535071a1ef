#pragma once

#include <string>
#include <vector>

#include "platform/anim/Property.h"

namespace vitrina::engine {
class Element;
}

namespace vitrina::anim {

// Values for element properties, each addressed by a path from the animated element and a
// property. A path is empty for the animated element itself, otherwise child names joined by '/'.
class Pose {
 public:
  struct Value {
    std::string path;
    Property property;
    float value;
  };

  // Sets or replaces the value for this path and property.
  void Set(const std::string& path, Property property, float value);
  const std::vector<Value>& values() const { return values_; }

  // The pose `weight` (0..1) of the way from `from` to `to`. A property that only one side drives
  // keeps that side's value; Active is on while either side has it on, so an element that appears
  // or disappears stays visible for the whole blend.
  static Pose Blend(const Pose& from, const Pose& to, float weight);

  // Writes the values to `root` and the elements its paths name. A path that names no element
  // is skipped.
  void ApplyTo(engine::Element& root) const;

 private:
  Value* Find(const std::string& path, Property property);
  std::vector<Value> values_;
};

}  // namespace vitrina::anim
