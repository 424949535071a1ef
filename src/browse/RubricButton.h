#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

namespace ui {
class Text;
class Toggle;
}  // namespace ui

struct Rubric;

// One rubric button, of the category bar or of the drawer's list: a toggle of its container's
// one-of-many group. UI thread only.
class RubricButton : public engine::Component {
 public:
  // Set by the screen construction: the label. Found by the creation step: the element's toggle,
  // whose value changes it takes (_OnPressed).
  ui::Text* text = nullptr;
  ui::Toggle* toggle = nullptr;
  int rubricId = 0;
  // True for a button of the drawer.
  bool soyDrawer = false;

  // Label, rubric and which list the button belongs to.
  void SetData(const Rubric& r, bool draw);
  // The toggle went on (b true) by the user's hand: the main menu's video list changes to this
  // rubric when it is not the current one, and the bar scrolls to the chosen button; a drawer
  // button then closes the drawer; sound 0. Changes
  // made while the selector itself sets toggles (RubricSelector::refreshing) are ignored.
  void _OnPressed(bool b);

 protected:
  void Awake() override;
};

}  // namespace vitrina
