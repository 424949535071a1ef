#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"

namespace vitrina {

namespace anim {
class Animator;
}

class HeaderScrollableScrollRect;

// The collapsing header above a HeaderScrollableScrollRect. Moving the finger up by the header's
// height collapses it fully; once collapsed, further upward movement scrolls the list, and a
// downward movement scrolls the list back to its top before it expands the header, all within one
// drag. The header picture's state machine shows the collapse: its state "SlideFoto" is the
// expanded header at normalised time 0 and the collapsed one at 1. Horizontal drags go to the
// element around the header. UI thread only.
class HeaderScrollHandler : public engine::Component,
                            public ui::IDragBeginHandler,
                            public ui::IDragHandler,
                            public ui::IDragEndHandler {
 public:
  static constexpr const char* kSlideState = "SlideFoto";

  // Found by the creation step among the children of the header's parent element.
  HeaderScrollableScrollRect* scroll = nullptr;
  // Set by the screen construction: the header picture's state machine.
  anim::Animator* imageAnim = nullptr;
  // Collapse fraction: 0 fully expanded, 1 fully collapsed.
  float currentPos = 0;
  // The current drag is a vertical drag that this header follows; set or cleared by each drag
  // begin it receives.
  bool dragging = false;
  // The press position of the current vertical drag.
  engine::Vec2 initialPos;

  // Expanded, not dragging. Runs whenever the header is enabled and when its section is shown.
  void Reset();
  // True when the list, not the header, must take a vertical movement of `delta`: the header is
  // fully collapsed and the movement is upwards or still, or downwards while the list is not at
  // its top.
  bool MinSize(float delta) const;

  void OnBeginDrag(ui::PointerEvent& event) override;
  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;

 protected:
  // Finds scroll.
  void Awake() override;
  void OnEnable() override;

 private:
  // MinSize, for a header that has a list.
  bool ListTakes(float delta) const;
};

}  // namespace vitrina
