#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace vitrina::ui {

class ToggleGroup;

// An on/off switch, alone or in a one-of-many ToggleGroup. A tap flips it while it is
// interactable. onValueChanged is raised with the new value whenever the value changes, from a tap
// or from code; a change that the group refuses (switching off its last toggle that is on) changes
// nothing and raises nothing. When a toggle goes on, the other members go off (raising their
// events) before its own event is raised. UI thread only.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  engine::Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.Get(); }
  // Leaves the previous group and joins `group` (null: none). A toggle that is on switches the
  // group's other members off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEvent& event) override;

  // ToggleGroup only: switches off regardless of the group's rule.
  void ForceOff(bool notify);

 protected:
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);

  bool isOn_ = false;
  engine::WeakRef<ToggleGroup> group_;
};

}  // namespace vitrina::ui
