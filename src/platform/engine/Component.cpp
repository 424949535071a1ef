#include "platform/engine/Component.h"

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"

namespace vitrina::engine {

Component::~Component() = default;

Screen& Component::screen() const { return element_->screen(); }

Runtime& Component::runtime() const { return element_->screen().runtime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  screen().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && enable_called_ && !IsDestroyed(); }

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
