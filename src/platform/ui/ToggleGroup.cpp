/*
 * Enforces one-of-many over weak references to its members. Each query or switch starts from
 * toggles(), a fresh list of the members that still exist, so joining or leaving during an event
 * does not disturb a loop in progress.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace vitrina::ui {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> result;
  for (const auto& ref : toggles_) {
    if (Toggle* t = ref.Get()) result.push_back(t);
  }
  return result;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> result = toggles();
  std::erase_if(result, [](const Toggle* t) { return !t->isOn(); });
  return result;
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
  const std::vector<Toggle*> on = ActiveToggles();
  return std::any_of(on.begin(), on.end(), [&](const Toggle* t) { return t != &toggle; });
}

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : toggles()) t->ForceOff(true);
}

void ToggleGroup::Register(Toggle& toggle) {
  // Joining twice has no effect, which lets SetGroup be called again with the same group.
  for (Toggle* t : toggles()) {
    if (t == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  // References to destroyed toggles are dropped here too; the queries only skip them.
  std::erase_if(toggles_, [&](const engine::WeakRef<Toggle>& ref) { return ref.Get() == nullptr || ref.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  for (Toggle* t : toggles()) {
    if (t != &on) t->ForceOff(notify);
  }
}

}  // namespace vitrina::ui
