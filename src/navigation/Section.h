#pragma once

#include <vector>

#include "navigation/IAnimatedWindow.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace ui {
class ScrollView;
}

class HeaderScrollHandler;

// A page of the interface: an element with its own state machine that shows when pushed and hides
// when popped. The machine has a bool "show", a state "Show" (fully shown at its end), a state
// "Hide" (fully hidden at its end), transitions between them driven by "show", and an
// AnimatedWindowAnimState on both states, which turns the end of a push or pop animation into
// Pushed() or Poped().
//
// Sections nest: parentSection is the nearest Section above the element. Containers of sections
// (SubActivity, Activity) are sections themselves and keep the stack of pages; a section never
// knows its place in a stack. UI thread only.
class Section : public engine::Component, public IAnimatedWindow {
 public:
  Section();

  // Set by the creation step and fixed from then on: the element's state machine, and the
  // nearest Section on the parent element or its ancestors (null for the outermost section).
  anim::Animator* anim = nullptr;
  Section* parentSection = nullptr;
  // Raised with this section when a push (pop) of it has completed. Each holds one subscriber
  // that does nothing, so raising it is always safe.
  engine::Event<Section*> OnPushCompleted;
  engine::Event<Section*> OnPopCompleted;
  // Set by the screen construction. A transparent section is drawn over the previous one without
  // hiding it. A popWhenHidden section leaves its container's stack as soon as an opaque section
  // pushed over it has finished appearing.
  bool transparent = false;
  bool popWhenHidden = false;
  // Set by the screen construction: collapsing headers and plain scroll views inside this section,
  // put back to their starting position whenever it is shown.
  std::vector<HeaderScrollHandler*> scrolls;
  std::vector<ui::ScrollView*> scrolls2;

  // IAnimatedWindow; called by the notifier only. Raise OnPushCompleted / OnPopCompleted.
  void Pushed() override;
  void Poped() override;
  virtual bool IsTransparent() const;
  // The section this one shows: itself. Containers return their current page (null when empty).
  virtual Section* CurrentSection();

 protected:
  // Sets anim and parentSection. Derived classes extend it and call it first.
  void Awake() override;

 public:
  // Shows (b true) or hides the section at once, in the same frame, without animation; showing
  // also resets its headers and lists. Ignored while the state machine has never been active.
  virtual void InstantShow(bool b);
  // Starts the hide animation.
  virtual void Pop();
  // Starts the show animation, with the headers and lists reset first.
  virtual void Push();
  // The user asked to go back from this section: forwarded to parentSection, if any.
  virtual void Back();

  // Puts the headers of `scrolls` back to expanded and the views of `scrolls2` to their top.
  void ResetPickers();
};

}  // namespace vitrina
