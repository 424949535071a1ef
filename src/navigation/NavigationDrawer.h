#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace engine {
class Element;
}

class CustomScrollRect;
class NavigationActivity;

// The side drawer: a menu panel that slides in from the left edge. A horizontal drag moves it
// with the finger (the panel is 0.6875 of the screen's width, so a drag of that width opens it
// fully); on release it opens when the drag ended past half-way from closed, closes when it ended
// past half-way from open, and otherwise stays as it was. The panel's state machine has the bools
// "navigation" (open) and "swiping", and a state "IdleToShow" whose normalised time 0 is closed and
// 1 fully open; the drawer button's machine has the states "Bar" and "Bar_Back".
//
// Gestures do nothing unless the activity allows the drawer (navEnabled) and either shows only
// its bottom area or has the drawer open. A drawer with no NavigationActivity above it logs an
// error in its start step and stays inert. UI thread only.
class NavigationDrawer : public engine::Component,
                         public ui::IDragBeginHandler,
                         public ui::IDragHandler,
                         public ui::IDragEndHandler {
 public:
  // Fraction of the screen's width that a drag must cover to open the drawer fully.
  static constexpr float kWidthFraction = 0.6875f;

  // Set by the start step.
  anim::Animator* canvasAnim = nullptr;
  anim::Animator* navButtonAnim = nullptr;
  NavigationActivity* navigationActivity = nullptr;
  // The pointer's horizontal screen position when the current drag began.
  float x = 0;
  // Set by the screen construction: elements hidden by the start step, and the drawer's list.
  std::vector<engine::Element*> carrierHiddenButtons;
  CustomScrollRect* scrollRect = nullptr;

  void OnBeginDrag(ui::PointerEvent& event) override;
  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;

  // Toggles the drawer, with the button's and the panel's animations, its list back at the top.
  // Nothing before the start step has found the activity.
  void ShowOrHide();
  // A drawer item was tapped.
  void ItemPressed(const std::string& action);

  // The open fraction, 0..1, for a pointer at horizontal screen position `pointerX`.
  float OpenFraction(float pointerX) const;

 protected:
  void Start() override;

 private:
  bool GesturesAllowed() const;
};

}  // namespace vitrina
