#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"

namespace vitrina::engine {

class Runtime;

// The loaded screen: the tree of elements and the lifecycle of their components.
// The order of lifecycle moments is written down once, at the top of Screen.cpp. UI thread only.
class Screen {
 public:
  using Builder = std::function<void(Screen&)>;

  explicit Screen(Runtime& runtime);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Runtime& runtime() const { return *runtime_; }

  // Builds the screen with `build` (inside a Build scope), brings every new component up, then
  // runs the start step of all of them before any frame. Keeps `build` for Reload.
  void Load(Builder build);
  // Destroys every root element not marked to survive reloads, then builds the screen again with
  // the builder of Load. During a frame this happens at the frame's safe point; otherwise at once.
  void Reload();

  // Components added while `build` runs take their first step when it returns, so construction
  // code can wire references between them first. Scopes nest.
  void Build(const std::function<void()>& build);
  bool building() const { return build_depth_ > 0; }

  Element& CreateRoot(std::string name);
  std::size_t rootCount() const { return roots_.size(); }
  Element& root(std::size_t index) const { return *roots_.at(index); }

  // Marks the root element that holds `element` to survive reloads.
  void DontDestroyOnLoad(Element& element);
  bool SurvivesReload(const Element& element) const;

  // Marks for destruction: the element and its subtree (or the component) take no further steps
  // and are removed at the next safe point, never under a traversal.
  void Destroy(Element& element);
  void Destroy(Component& component);

  // The first T among the loaded elements in tree order; elements inactive in the hierarchy only when asked.
  template <typename T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (const auto& root : roots_) {
      if (root->IsDestroyed()) continue;
      if (T* found = root->GetComponentInChildren<T>(include_inactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> result;
    for (const auto& root : roots_) {
      for (T* found : root->GetComponentsInChildren<T>(include_inactive)) result.push_back(found);
    }
    return result;
  }
  // The first element with this name in tree order, or null.
  Element* FindElement(const std::string& name) const;

  // Frame loop only.
  void RunStartsAndUpdates();
  void ProcessDestructions();

  // Element and Component only.
  void OnComponentAttached(Component& component);
  void OnActivationChanged(Element& element);
  void OnEnabledChanged(Component& component);
  void AdoptRoot(std::unique_ptr<Element> element);
  std::unique_ptr<Element> TakeRoot(std::size_t index);

 private:
  std::vector<Component*> ComponentsInTreeOrder() const;
  void BringUp();
  void RunStarts();
  void Refresh(Component& component);
  void DestroyNow(Element& element);
  void RetireComponent(Component& component);
  void DestroyAll();
  void PerformReload();
  static void MarkSubtree(Element& element);

  Runtime* runtime_;
  std::vector<std::unique_ptr<Element>> roots_;
  Builder builder_;
  int build_depth_ = 0;
  bool destruction_pending_ = false;
  bool reload_pending_ = false;
};

}  // namespace vitrina::engine
