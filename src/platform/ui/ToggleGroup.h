#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace vitrina::ui {

class Toggle;

// A one-of-many group of toggles: switching one on switches the others off. Unless
// allowSwitchOff is set, the last toggle that is on cannot be switched off. Toggles join with
// Toggle::SetGroup. UI thread only.
class ToggleGroup : public engine::Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  // The members that still exist, in joining order.
  std::vector<Toggle*> toggles() const;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Switches every member off, raising their events, whatever allowSwitchOff says.
  void SetAllTogglesOff();

  // Toggle only.
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // Switches every member but `on` off; `notify` says whether their events are raised.
  void NotifyToggleOn(Toggle& on, bool notify);
  bool AnyOtherOn(const Toggle& toggle) const;

 private:
  std::vector<engine::WeakRef<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace vitrina::ui
