#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

namespace vitrina::engine {

class Screen;

// A screen element: a node of the screen tree carrying components.
// Children are kept in sibling order, which is the drawing order (later siblings draw on top).
// `rect` is relative to the parent's lower-left corner, in screen pixels, y growing upwards.
// Elements are created through Screen::CreateRoot or CreateChild and destroyed through
// Screen::Destroy, which defers the removal to a safe point of the frame. UI thread only.
class Element {
 public:
  Element(Screen& screen, Element* parent, std::string name);
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Screen& screen() const { return *screen_; }

  Element* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Element& child(std::size_t index) const { return *children_.at(index); }
  // The direct child with this name, or null.
  Element* FindChild(const std::string& name) const;
  Element& CreateChild(std::string name);
  int SiblingIndex() const;
  // Moves this element to the last place among its siblings, so it is drawn above them.
  void SetAsLastSibling();
  // Moves this element under `new_parent` (null: to the screen's roots), as its last child.
  void SetParent(Element* new_parent);
  Element& Root();
  bool IsAncestorOf(const Element& other) const;

  bool activeSelf() const { return active_; }
  // Activation runs OnEnable (and first Awake) or OnDisable on the components whose
  // active-in-hierarchy state changes.
  void SetActive(bool active);
  bool activeInHierarchy() const;

  // Layout. The rectangle is placed in the parent's by anchors and edge insets: the anchors are
  // points of the parent's rectangle given as fractions of its size (0..1 on each axis; the
  // lower-left corner is (0, 0)), and each edge lies its inset inside its anchor (left and bottom
  // from anchorMin, right and top from anchorMax; negative values lie outside). Anchors that
  // coincide on an axis give a fixed size on it; anchors apart stretch the element with its
  // parent. rect() resolves this against the parent's current size, so a change of screen size
  // or orientation lays the tree out again. A root's parent rectangle is its canvas (see
  // CanvasSpace), by default the screen's pixels. By default both anchors are (0, 0), so a
  // rectangle set with SetRect keeps its place and size whatever the parent does.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  // Keeps the insets (the rectangle follows the new anchors).
  void SetAnchors(Vec2 min, Vec2 max);
  EdgeInsets insets() const { return {low_.x, low_.y, -high_.x, -high_.y}; }
  void SetInsets(EdgeInsets insets);
  // Anchors (0, 0) to (1, 1) and these insets: the rectangle follows the parent's edges.
  void Stretch(EdgeInsets insets = {});
  // The point scale and rotation turn about, as fractions of the element's own rectangle
  // ((0.5, 0.5), the centre, by default); SetSize keeps it in place.
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }

  // The rectangle relative to the parent's lower-left corner, in the parent's units, y up,
  // before this element's scale, rotation and offset.
  Rect rect() const;
  // Rewrites the insets so that rect() is `rect` with the parent at its current size; the anchors stay.
  void SetRect(Rect rect);
  // Resizes about the pivot.
  void SetSize(Vec2 size);

  float scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }
  // Degrees, counter-clockwise, about the pivot.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  // An animated displacement added to the rectangle's position.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  // Opacity in 0..1 of this element and what it carries; the renderer multiplies it down the tree.
  float opacity() const { return opacity_; }
  void SetOpacity(float opacity) { opacity_ = opacity; }
  // The product of this element's scale and its ancestors'.
  float WorldScale() const;
  // Maps this element's own coordinates (origin at its rectangle's lower-left corner, before its
  // scale and rotation) to its parent's: offset, then scale and rotation about the pivot. A
  // traversal that walks down the tree composes these instead of calling LocalToCanvas each time.
  Transform2D LocalToParent() const;
  // Maps this element's own coordinates to its canvas: the root's space, which is screen pixels for a root without
  // a camera. Applies offsets, scales and rotations of the element and its ancestors.
  Transform2D LocalToCanvas() const;
  // The bounds of this element's rectangle on its canvas, for hit tests and drawing: after
  // scale (about the pivot), rotation and offset; for a rotated element, the upright box around it.
  Rect ScreenRect() const;
  // Whether `canvasPoint` lies on the rectangle as drawn (rotation honoured). False for an empty
  // rectangle or a scale of 0.
  bool ContainsCanvasPoint(Vec2 canvasPoint) const;

  bool IsDestroyed() const { return destroy_requested_; }
  // A handle that expires when the element is freed; check it (and IsDestroyed) before touching an
  // element kept from an earlier frame.
  std::weak_ptr<void> LifeToken() const { return life_; }

  // Adds a component. Inside a Screen::Build scope it takes its first steps when the scope ends;
  // elsewhere at once (Awake, then OnEnable when the element is active).
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    Attach(std::move(owned));
    return component;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroy_requested_) return match;
    }
    return nullptr;
  }

  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroy_requested_) result.push_back(match);
    }
    return result;
  }

  // The first enabled T on this element, or null.
  template <typename T>
  T* GetEnabledComponent() const {
    for (T* component : GetComponents<T>()) {
      if (component->enabled()) return component;
    }
    return nullptr;
  }

  // The first T on this element or on its ancestors, nearest first.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Element* e = this; e != nullptr; e = e->parent_) {
      if (T* found = e->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // The first T on this element or its descendants in tree order; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(include_inactive)) return found;
    }
    return nullptr;
  }

  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> result;
    CollectInChildren(result, include_inactive);
    return result;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Screen;

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (T* found : GetComponents<T>()) out.push_back(found);
    for (const auto& child : children_) child->CollectInChildren(out, include_inactive);
  }

  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Element> Detach();

  Screen* screen_;
  Element* parent_;
  std::string name_;
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroy_requested_ = false;
  bool survives_reload_ = false;
  // The size of the rectangle this element's anchors refer to.
  Vec2 ParentSize() const;

  float scale_ = 1;
  float rotation_ = 0;
  float opacity_ = 1;
  Vec2 anchorMin_;
  Vec2 anchorMax_;
  Vec2 low_;   // lower-left corner minus the anchorMin point
  Vec2 high_;  // upper-right corner minus the anchorMax point
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 offset_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace vitrina::engine
