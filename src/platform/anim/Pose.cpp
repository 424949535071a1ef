/*
 * Collects property values by path, mixes two such sets and writes the result to an element tree.
 * Paths stay plain text until ApplyTo, which looks the elements up afresh on each call, so a pose
 * holds no element pointers.
 */
#include "platform/anim/Pose.h"

#include <string_view>

#include "platform/engine/Element.h"

namespace vitrina::anim {

namespace {

// Walks one child name per step: "a/b" finds "a" under the root, then "b" under that. An empty
// path gives the root itself, and a missing child ends the walk with null.
engine::Element* Resolve(engine::Element& root, std::string_view path) {
  engine::Element* e = &root;
  while (e != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    e = e->FindChild(std::string(path.substr(0, slash)));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return e;
}

bool IsOn(float value) { return value >= 0.5f; }

}  // namespace

Pose::Value* Pose::Find(const std::string& path, Property property) {
  for (Value& v : values_) {
    if (v.property == property && v.path == path) return &v;
  }
  return nullptr;
}

void Pose::Set(const std::string& path, Property property, float value) {
  if (Value* existing = Find(path, property)) {
    existing->value = value;
    return;
  }
  values_.push_back({path, property, value});
}

Pose Pose::Blend(const Pose& from, const Pose& to, float weight) {
  Pose result = from;
  for (const Value& target : to.values_) {
    Value* source = result.Find(target.path, target.property);
    if (source == nullptr) {
      result.values_.push_back(target);
    } else if (target.property == Property::Active) {
      // Weight plays no part here: 1 and 0 give 1 at any weight.
      source->value = IsOn(source->value) || IsOn(target.value) ? 1.0f : 0.0f;
    } else {
      // From 0 to 10 at weight 0.25 gives 2.5.
      source->value += (target.value - source->value) * weight;
    }
  }
  return result;
}

void Pose::ApplyTo(engine::Element& root) const {
  for (const Value& v : values_) {
    engine::Element* e = Resolve(root, v.path);
    if (e == nullptr || e->IsDestroyed()) continue;
    switch (v.property) {
      case Property::OffsetX:
        // SetOffset takes both axes, so the other one is read back to keep it.
        e->SetOffset({v.value, e->offset().y});
        break;
      case Property::OffsetY:
        e->SetOffset({e->offset().x, v.value});
        break;
      case Property::Scale:
        e->SetScale(v.value);
        break;
      case Property::Rotation:
        e->SetRotation(v.value);
        break;
      case Property::Opacity:
        e->SetOpacity(v.value);
        break;
      case Property::Active:
        e->SetActive(IsOn(v.value));
        break;
    }
  }
}

}  // namespace vitrina::anim
