/*
 * Implements the element tree and its layout. Each parent owns its children and the screen owns
 * the roots, so moving an element means detaching its owning pointer and handing it to the new
 * owner. Changes to activation and newly attached components are reported to the screen.
 * Rectangles are not stored: rect() derives them from anchors and edge distances at each call, and
 * the transforms and hit tests build on that result.
 */
#include "platform/engine/Element.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"

namespace vitrina::engine {

Element::Element(Screen& screen, Element* parent, std::string name)
    : screen_(&screen), parent_(parent), name_(std::move(name)) {}

Element::~Element() = default;

Element* Element::FindChild(const std::string& name) const {
  for (const auto& child : children_) {
    // Children awaiting removal are skipped, so a replacement with the same name is found while
    // the old one is still in the list.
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
    // The screen owns the roots, so a root is taken out and handed back instead of being moved
    // within a parent's list.
    screen_->AdoptRoot(Detach());
    return;
  }
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& e) { return e.get() == this; });
  assert(it != siblings.end() && "an element is always among its parent's children");
  // Shifts the later siblings down one place and keeps their order: moving A in A, B, C gives B,
  // C, A.
  std::rotate(it, it + 1, siblings.end());
}

// The new parent must not be this element or one of its descendants. The subtree moves as a whole,
// and the insets stay, so its rectangle may change with the new parent's size.
void Element::SetParent(Element* new_parent) {
  assert(new_parent != this && (new_parent == nullptr || !IsAncestorOf(*new_parent)) && "SetParent would make a cycle");
  if (new_parent == parent_) {
    SetAsLastSibling();
    return;
  }
  // Read before the move, because the answer depends on the old ancestors; the comparison at the
  // end reports a change only if the new ones give another result.
  const bool was_active = activeInHierarchy();
  // Detach finds the owning list through parent_, so it must run before parent_ is changed. Until
  // the new owner takes it, self alone keeps this element alive.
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

// Calls the parent's rect(), which may ask its own parent in turn, up to a root or an ancestor
// with both anchors at (0, 0). For a root, the first component that is a CanvasSpace decides.
Vec2 Element::ParentSize() const {
  if (parent_ != nullptr) {
    const Rect p = parent_->rect();
    return {p.width, p.height};
  }
  for (const auto& component : components_) {
    if (const auto* space = dynamic_cast<const CanvasSpace*>(component.get())) return space->CanvasSize();
  }
  const ScreenSettings& settings = screen_->runtime().screenSettings();
  return {static_cast<float>(settings.width), static_cast<float>(settings.height)};
}

Rect Element::rect() const {
  // Elements anchored at the parent's corner (the default) need not ask the parent.
  const bool cornered = anchorMin_ == Vec2{} && anchorMax_ == Vec2{};
  const Vec2 parent = cornered ? Vec2{} : ParentSize();
  // With a parent 100 wide, anchors 0 and 1, and insets of 10 left and 20 right, low_.x is 10 and
  // high_.x is -20: the edges fall at 10 and 80, so the width is 70.
  const float x0 = parent.x * anchorMin_.x + low_.x;
  const float y0 = parent.y * anchorMin_.y + low_.y;
  const float x1 = parent.x * anchorMax_.x + high_.x;
  const float y1 = parent.y * anchorMax_.y + high_.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

void Element::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
}

void Element::SetInsets(EdgeInsets insets) {
  low_ = {insets.left, insets.bottom};
  // Insets count inwards but high_ is measured along the axes, so right and top change sign.
  high_ = {-insets.right, -insets.top};
}

void Element::Stretch(EdgeInsets insets) {
  SetAnchors({0, 0}, {1, 1});
  SetInsets(insets);
}

// The inverse of rect(): subtracting the anchor points leaves the edge distances. The same (0, 0)
// shortcut applies, since those anchors contribute nothing.
void Element::SetRect(Rect rect) {
  const bool cornered = anchorMin_ == Vec2{} && anchorMax_ == Vec2{};
  const Vec2 parent = cornered ? Vec2{} : ParentSize();
  low_ = {rect.x - parent.x * anchorMin_.x, rect.y - parent.y * anchorMin_.y};
  high_ = {rect.x + rect.width - parent.x * anchorMax_.x, rect.y + rect.height - parent.y * anchorMax_.y};
}

void Element::SetSize(Vec2 size) {
  const Rect r = rect();
  // This point keeps its place. With x 10, width 40 and pivot 0.5 it is 30, so a new width of 20
  // puts x at 20.
  const Vec2 fixed{r.x + r.width * pivot_.x, r.y + r.height * pivot_.y};
  SetRect({fixed.x - size.x * pivot_.x, fixed.y - size.y * pivot_.y, size.x, size.y});
}

float Element::WorldScale() const {
  float s = 1;
  for (const Element* e = this; e != nullptr; e = e->parent_) s *= e->scale_;
  return s;
}

Transform2D Element::LocalToParent() const {
  const Rect r = rect();
  const Vec2 pivot{r.width * pivot_.x, r.height * pivot_.y};
  // Read from right to left: the pivot moves to the origin, scale and rotation act there, then the
  // pivot goes to its place in the parent with the offset added.
  return Transform2D::Translation(Vec2{r.x, r.y} + offset_ + pivot) * Transform2D::Rotation(rotation_) *
         Transform2D::Scaling(scale_) * Transform2D::Translation(Vec2{} - pivot);
}

Transform2D Element::LocalToCanvas() const {
  const Transform2D local = LocalToParent();
  return parent_ != nullptr ? parent_->LocalToCanvas() * local : local;
}

Rect Element::ScreenRect() const {
  const Rect r = rect();
  return LocalToCanvas().MapBounds({0, 0, r.width, r.height});
}

bool Element::ContainsCanvasPoint(Vec2 canvasPoint) const {
  const Rect r = rect();
  if (r.width <= 0 || r.height <= 0) return false;
  const Transform2D toCanvas = LocalToCanvas();
  if (toCanvas.Determinant() == 0) return false;
  // The point is brought back into the element's own upright rectangle, which needs an inverse; a
  // zero determinant has none and was ruled out above.
  return Rect{0, 0, r.width, r.height}.Contains(toCanvas.Inverse().Apply(canvasPoint));
}

void Element::Attach(std::unique_ptr<Component> component) {
  // The back pointer is set and the component stored before the screen hears of it, because
  // lifecycle methods may use element(). The reference stays valid, as only the owning pointer
  // moves.
  component->element_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  screen_->OnComponentAttached(attached);
}

// Removes this element from its owner's list and returns ownership of the whole subtree. The
// caller must keep the result, since dropping it frees the element; parent_ is left unchanged.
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
  // Ownership is moved out first, so erase removes just an empty pointer and does not delete this
  // element.
  std::unique_ptr<Element> self = std::move(*it);
  siblings.erase(it);
  return self;
}

}  // namespace vitrina::engine
