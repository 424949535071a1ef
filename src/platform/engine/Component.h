#pragma once

#include <memory>
#include <string>

#include "platform/engine/Tasks.h"

namespace vitrina::engine {

class Element;
class Screen;
class Runtime;

// A behaviour attached to a screen element. The screen calls its lifecycle moments in the order
// written down in Screen.cpp: Awake (creation), OnEnable, Start (once, after every component of
// the loaded screen has been created), Update (every frame), OnDisable, OnDestroy.
// Components of inactive elements, disabled components and components of elements marked for
// destruction take no steps. A derived class that extends a moment calls its base first.
// UI thread only.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Element& element() const { return *element_; }
  Screen& screen() const;
  Runtime& runtime() const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling runs OnEnable or OnDisable when the element is active in the hierarchy.
  void SetEnabled(bool enabled);
  // Enabled, on an element active in the hierarchy, not marked for destruction.
  bool IsActiveAndEnabled() const;
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  // True once Destroy has been asked for this component or its element.
  bool IsDestroyed() const;

  // Runs `step` at once (as a coroutine runs up to its first wait), then again each time the wait
  // it returns is over, until it returns Wait::Done(). The task ends without calling back when
  // this component is disabled or destroyed first. On a disabled or destroyed component, or on an
  // inactive element, nothing runs: the call logs an error and returns 0.
  TaskId StartTask(TaskStep step);
  void StopTask(TaskId id);
  void StopAllTasks();

  // The class name without its namespace, as the screen dump lists it ("VideoCell"). By default
  // the demangled name of the most derived class; a class may answer another.
  virtual std::string typeName() const;

  // A handle that notices when the component is gone; check it before touching the component
  // from a callback that may outlive it.
  std::weak_ptr<void> LifeToken() const { return life_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

 private:
  friend class Element;
  friend class Screen;

  Element* element_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not run since
  bool started_ = false;
  bool destroy_requested_ = false;
  bool destroyed_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// A reference to a component that reads as null once the component has been destroyed.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* component) : component_(component), life_(component ? component->LifeToken() : std::weak_ptr<void>()) {}
  T* Get() const { return life_.expired() ? nullptr : component_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* component_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace vitrina::engine
