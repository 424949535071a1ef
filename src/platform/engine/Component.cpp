/*
 * Connects a component to its surroundings: the screen and runtime are reached through its
 * element, enabling is reported to the screen, and tasks go to the runtime's task list with the
 * component as their owner.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"

namespace vitrina::engine {

Component::~Component() = default;

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free. If it fails, the mangled name
  // is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Drop the namespaces, not the scopes inside template arguments.
  const std::size_t open = name.find('<');
  // Searching backwards from the first '<' turns "ui::Cell<ui::Item>" into "Cell<ui::Item>".
  const std::size_t colons = name.rfind("::", open);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

Screen& Component::screen() const { return element_->screen(); }

Runtime& Component::runtime() const { return element_->screen().runtime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag changes before the screen is told, so code run by that call already sees the new
  // state.
  enabled_ = enabled;
  screen().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && enable_called_ && !IsDestroyed(); }

// A component not yet attached has no element and also counts as destroyed.
bool Component::IsDestroyed() const { return destroy_requested_ || element_ == nullptr || element_->IsDestroyed(); }

TaskId Component::StartTask(TaskStep step) {
  if (IsDestroyed() || !enabled_ || !element_->activeInHierarchy()) {
    Log::Error("A task cannot start on a component of \"" + element_->name() +
               "\": the component is disabled or destroyed, or its element is inactive.");
    return 0;
  }
  return runtime().tasks().Start(this, std::move(step));
}

void Component::StopTask(TaskId id) { runtime().tasks().Stop(id); }

void Component::StopAllTasks() { runtime().tasks().StopAll(this); }

}  // namespace vitrina::engine
