#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina::engine {

// The registration of a component type that has one instance per process, kept across screen
// reloads: the first copy registers itself in its creation step and any later copy (one that a
// reloaded screen brings along) removes its own element. A registered component that is
// destroyed, or marked for destruction, reads as unregistered. UI thread only.
template <typename T>
class SingleInstance {
 public:
  // The registered component, or null.
  T* Get() const {
    T* component = registered_.Get();
    return component != nullptr && !component->IsDestroyed() ? component : nullptr;
  }

  // For the creation step of `component`: registers it and marks its element to survive reloads
  // when nothing else is registered and returns true; otherwise destroys the element of
  // `component` (unless it is the registered one) and returns false.
  bool Claim(T& component) {
    T* registered = Get();
    if (registered == &component) return true;
    if (registered != nullptr) {
      component.screen().Destroy(component.element());
      return false;
    }
    registered_ = &component;
    component.screen().DontDestroyOnLoad(component.element());
    return true;
  }

  // Registers `component`, with nothing else: no reload survival, no other copy destroyed.
  void Set(T& component) { registered_ = &component; }

  // The registered component, or else the first T among the live runtime's loaded elements,
  // inactive ones included, which is then registered for later calls (with no reload survival).
  // Null when there is none.
  T* GetOrFindAny() {
    if (T* registered = Get()) return registered;
    Runtime* runtime = Runtime::Current();
    T* found = runtime != nullptr ? runtime->screen().template FindObjectOfType<T>(true) : nullptr;
    registered_ = found;
    return found;
  }

  // The registered component, or else the first T among the live runtime's loaded elements,
  // which is then registered (and, when `keep_across_reloads`, marked to survive reloads).
  // Null when there is none.
  T* GetOrFind(bool keep_across_reloads) {
    if (T* registered = Get()) return registered;
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) return nullptr;
    T* found = runtime->screen().template FindObjectOfType<T>();
    if (found == nullptr) return nullptr;
    registered_ = found;
    if (keep_across_reloads) runtime->screen().DontDestroyOnLoad(found->element());
    return found;
  }

 private:
  WeakRef<T> registered_;
};

}  // namespace vitrina::engine
