/*
 * Keeps the on/off value in step with the toggle's group: Set asks the group before going off and
 * tells it after going on, and the group answers with ForceOff on the other members, which changes
 * the value without asking the group.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace vitrina::ui {

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.Get();
  if (!on && g != nullptr && !g->allowSwitchOff() && !g->AnyOtherOn(*this)) return;
  // Stored first, so handlers run below already read the new value.
  isOn_ = on;
  if (on && g != nullptr) g->NotifyToggleOn(*this, notify);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::ForceOff(bool notify) {
  if (!isOn_) return;
  isOn_ = false;
  if (notify) onValueChanged.Raise(false);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get(); old != nullptr && old != group) old->Unregister(*this);
  group_ = engine::WeakRef<ToggleGroup>(group);
  if (group == nullptr) return;
  group->Register(*this);
  if (isOn_) group->NotifyToggleOn(*this, true);
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
  Selectable::OnDestroy();
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

}  // namespace vitrina::ui
