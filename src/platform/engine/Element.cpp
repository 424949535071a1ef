#include "platform/engine/Element.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Screen.h"

namespace vitrina::engine {

Element::Element(Screen& screen, Element* parent, std::string name)
    : screen_(&screen), parent_(parent), name_(std::move(name)) {}

Element::~Element() = default;

Element* Element::FindChild(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name && !child->destroy_requested_) return child.get();
  }
  return nullptr;
}

Element& Element::CreateChild(std::string name) {
  children_.push_back(std::make_unique<Element>(*screen_, this, std::move(name)));
  return *children_.back();
}

int Element::SiblingIndex() const {
  if (parent_ == nullptr) {
    for (std::size_t i = 0; i < screen_->rootCount(); ++i) {
      if (&screen_->root(i) == this) return static_cast<int>(i);
    }
    return -1;
  }
  for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Element::SetAsLastSibling() {
  if (parent_ == nullptr) {
    screen_->AdoptRoot(Detach());
    return;
  }
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& e) { return e.get() == this; });
  assert(it != siblings.end() && "an element is always among its parent's children");
  std::rotate(it, it + 1, siblings.end());
}

void Element::SetParent(Element* new_parent) {
  assert(new_parent != this && (new_parent == nullptr || !IsAncestorOf(*new_parent)) && "SetParent would make a cycle");
  if (new_parent == parent_) {
    SetAsLastSibling();
    return;
  }
  const bool was_active = activeInHierarchy();
  std::unique_ptr<Element> self = Detach();
  parent_ = new_parent;
  if (new_parent == nullptr) {
    screen_->AdoptRoot(std::move(self));
  } else {
    new_parent->children_.push_back(std::move(self));
  }
  if (was_active != activeInHierarchy()) screen_->OnActivationChanged(*this);
}

Element& Element::Root() {
  Element* e = this;
  while (e->parent_ != nullptr) e = e->parent_;
  return *e;
}

bool Element::IsAncestorOf(const Element& other) const {
  for (const Element* e = other.parent_; e != nullptr; e = e->parent_) {
    if (e == this) return true;
  }
  return false;
}

void Element::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  screen_->OnActivationChanged(*this);
}

bool Element::activeInHierarchy() const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    if (!e->active_) return false;
  }
  return true;
}

float Element::WorldScale() const {
  float s = 1;
  for (const Element* e = this; e != nullptr; e = e->parent_) s *= e->scale_;
  return s;
}

Rect Element::ScreenRect() const {
  Vec2 parent_origin;
  float parent_scale = 1;
  if (parent_ != nullptr) {
    const Rect p = parent_->ScreenRect();
    parent_origin = {p.x, p.y};
    parent_scale = parent_->WorldScale();
  }
  const float w = rect_.width * parent_scale;
  const float h = rect_.height * parent_scale;
  const Vec2 origin = parent_origin + Vec2{rect_.x + offset_.x, rect_.y + offset_.y} * parent_scale;
  return {origin.x + w * (1 - scale_) / 2, origin.y + h * (1 - scale_) / 2, w * scale_, h * scale_};
}

void Element::Attach(std::unique_ptr<Component> component) {
  component->element_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  screen_->OnComponentAttached(attached);
}

std::unique_ptr<Element> Element::Detach() {
  if (parent_ == nullptr) {
    for (std::size_t i = 0; i < screen_->rootCount(); ++i) {
      if (&screen_->root(i) == this) return screen_->TakeRoot(i);
    }
    assert(false && "a root element is always among the screen's roots");
    return nullptr;
  }
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& e) { return e.get() == this; });
  std::unique_ptr<Element> self = std::move(*it);
  siblings.erase(it);
  return self;
}

}  // namespace vitrina::engine
