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

  float scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }
  // An animated displacement added to the rectangle's position.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  // Opacity in 0..1 of this element and what it carries; the renderer multiplies it down the tree.
  float opacity() const { return opacity_; }
  void SetOpacity(float opacity) { opacity_ = opacity; }
  // The product of this element's scale and its ancestors'.
  float WorldScale() const;
  // This element's rectangle on the screen, for hit tests and drawing. Scale applies about the centre.
  Rect ScreenRect() const;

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
  float scale_ = 1;
  float opacity_ = 1;
  Rect rect_;
  Vec2 offset_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace vitrina::engine
