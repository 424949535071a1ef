#include "platform/engine/Screen.h"

#include <cassert>

#include "platform/engine/Runtime.h"
#include "platform/engine/UiThread.h"

// Lifecycle of a component, in the order the screen runs its moments:
//  1. Construction. Construction code creates elements and components and wires references
//     between them. Inside a Build scope (Load runs one) nothing runs until the scope ends, as if
//     a layout had set every reference before the first step.
//  2. Awake, the creation step, once: at the end of the scope (or at once, for a component added
//     outside a scope) when its element is active in the hierarchy, otherwise the first time it
//     becomes so. Components come up in tree order, each Awake followed by its OnEnable.
//  3. OnEnable: after Awake, and whenever the component becomes active and enabled again.
//  4. Start, once. For the components of a Load: after every component of the screen has run its
//     Awake and OnEnable, before the first frame. For later ones: at the beginning of the next
//     frame's update phase.
//  5. Update: every frame, in tree order, for started components that are active and enabled.
//  6. OnDisable: when the component stops being active and enabled. Its tasks end, uncalled.
//  7. OnDestroy: at the safe point after Destroy, after OnDisable, for components that ran Awake.
// An element marked for destruction and its subtree take no further steps. Every traversal runs
// over a snapshot, so a step may add, activate or destroy anything without disturbing it.

namespace vitrina::engine {

Screen::Screen(Runtime& runtime) : runtime_(&runtime) {}

Screen::~Screen() { DestroyAll(); }

void Screen::Load(Builder build) {
  engine::UiThread::Check("Screen::Load");
  builder_ = std::move(build);
  Build([this] { builder_(*this); });
  RunStarts();
  ProcessDestructions();
}

void Screen::Reload() {
  if (runtime_->InFrame()) {
    reload_pending_ = true;
    return;
  }
  PerformReload();
}

void Screen::PerformReload() {
  for (const auto& root : roots_) {
    if (!root->survives_reload_) Destroy(*root);
  }
  ProcessDestructions();
  if (builder_) {
    Build([this] { builder_(*this); });
    RunStarts();
    ProcessDestructions();
  }
}

void Screen::Build(const std::function<void()>& build) {
  ++build_depth_;
  build();
  --build_depth_;
  if (build_depth_ == 0) BringUp();
}

Element& Screen::CreateRoot(std::string name) {
  roots_.push_back(std::make_unique<Element>(*this, nullptr, std::move(name)));
  return *roots_.back();
}

void Screen::AdoptRoot(std::unique_ptr<Element> element) { roots_.push_back(std::move(element)); }

std::unique_ptr<Element> Screen::TakeRoot(std::size_t index) {
  std::unique_ptr<Element> element = std::move(roots_.at(index));
  roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(index));
  return element;
}

void Screen::DontDestroyOnLoad(Element& element) { element.Root().survives_reload_ = true; }

bool Screen::SurvivesReload(const Element& element) const {
  const Element* e = &element;
  while (e->parent() != nullptr) e = e->parent();
  return e->survives_reload_;
}

void Screen::MarkSubtree(Element& element) {
  element.destroy_requested_ = true;
  for (const auto& component : element.components()) component->destroy_requested_ = true;
  for (std::size_t i = 0; i < element.childCount(); ++i) MarkSubtree(element.child(i));
}

void Screen::Destroy(Element& element) {
  MarkSubtree(element);
  destruction_pending_ = true;
}

void Screen::Destroy(Component& component) {
  component.destroy_requested_ = true;
  destruction_pending_ = true;
}

Element* Screen::FindElement(const std::string& name) const {
  std::function<Element*(Element&)> find = [&](Element& e) -> Element* {
    if (e.name() == name && !e.IsDestroyed()) return &e;
    for (std::size_t i = 0; i < e.childCount(); ++i) {
      if (Element* found = find(e.child(i))) return found;
    }
    return nullptr;
  };
  for (const auto& root : roots_) {
    if (Element* found = find(*root)) return found;
  }
  return nullptr;
}

std::vector<Component*> Screen::ComponentsInTreeOrder() const {
  std::vector<Component*> out;
  std::function<void(const Element&)> collect = [&](const Element& e) {
    for (const auto& component : e.components()) out.push_back(component.get());
    for (std::size_t i = 0; i < e.childCount(); ++i) collect(e.child(i));
  };
  for (const auto& root : roots_) collect(*root);
  return out;
}

void Screen::Refresh(Component& c) {
  if (building() || c.destroyed_) return;
  if (c.IsDestroyed()) return;
  if (!c.awoken_ && c.element_->activeInHierarchy()) {
    c.awoken_ = true;
    c.Awake();
    if (c.IsDestroyed()) return;
  }
  const bool wanted = c.awoken_ && c.enabled_ && c.element_->activeInHierarchy();
  if (wanted && !c.enable_called_) {
    c.enable_called_ = true;
    c.OnEnable();
  } else if (!wanted && c.enable_called_) {
    c.enable_called_ = false;
    runtime_->tasks().StopAll(&c);
    c.OnDisable();
  }
}

void Screen::BringUp() {
  for (Component* c : ComponentsInTreeOrder()) Refresh(*c);
}

void Screen::RunStarts() {
  for (Component* c : ComponentsInTreeOrder()) {
    if (c->awoken_ && !c->started_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Screen::RunStartsAndUpdates() {
  RunStarts();
  for (Component* c : ComponentsInTreeOrder()) {
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();
  }
}

void Screen::OnComponentAttached(Component& component) { Refresh(component); }

void Screen::OnEnabledChanged(Component& component) { Refresh(component); }

void Screen::OnActivationChanged(Element& element) {
  if (building()) return;
  std::vector<Component*> subtree;
  std::function<void(const Element&)> collect = [&](const Element& e) {
    for (const auto& component : e.components()) subtree.push_back(component.get());
    for (std::size_t i = 0; i < e.childCount(); ++i) collect(e.child(i));
  };
  collect(element);
  for (Component* c : subtree) Refresh(*c);
}

void Screen::RetireComponent(Component& c) {
  if (c.destroyed_) return;
  if (c.enable_called_) {
    c.enable_called_ = false;
    runtime_->tasks().StopAll(&c);
    c.OnDisable();
  }
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  runtime_->tasks().StopAll(&c);
  c.life_.reset();
}

void Screen::DestroyNow(Element& element) {
  std::vector<Component*> subtree;
  std::function<void(const Element&)> collect = [&](const Element& e) {
    for (const auto& component : e.components()) subtree.push_back(component.get());
    for (std::size_t i = 0; i < e.childCount(); ++i) collect(e.child(i));
  };
  collect(element);
  for (Component* c : subtree) RetireComponent(*c);
  std::unique_ptr<Element> owned = element.Detach();
}

void Screen::ProcessDestructions() {
  // A destruction step may mark more things; repeat until nothing is left, within reason.
  for (int round = 0; round < 64 && (destruction_pending_ || reload_pending_); ++round) {
    if (reload_pending_) {
      reload_pending_ = false;
      PerformReload();
      continue;
    }
    destruction_pending_ = false;
    std::vector<Element*> marked_elements;
    std::vector<Component*> marked_components;
    std::function<void(Element&)> find = [&](Element& e) {
      if (e.destroy_requested_) {
        marked_elements.push_back(&e);
        return;
      }
      for (const auto& component : e.components()) {
        if (component->destroy_requested_ && !component->destroyed_) marked_components.push_back(component.get());
      }
      for (std::size_t i = 0; i < e.childCount(); ++i) find(e.child(i));
    };
    for (const auto& root : roots_) find(*root);
    for (Component* c : marked_components) {
      RetireComponent(*c);
      Element& owner = *c->element_;
      std::erase_if(owner.components_, [c](const auto& owned) { return owned.get() == c; });
    }
    for (Element* e : marked_elements) DestroyNow(*e);
  }
}

void Screen::DestroyAll() {
  for (const auto& root : roots_) MarkSubtree(*root);
  for (Component* c : ComponentsInTreeOrder()) RetireComponent(*c);
  roots_.clear();
}

}  // namespace vitrina::engine
