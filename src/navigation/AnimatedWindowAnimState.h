#pragma once

#include "platform/anim/StateBehaviour.h"

namespace vitrina {

// The notifier of a page's state machine, attached to its "Show" and "Hide" states: when the
// machine leaves "Hide" (the page has finished appearing) it calls Pushed() on the IAnimatedWindow
// of the machine's element, and when it leaves any other state carrying it, Poped(). An element
// without an IAnimatedWindow is left alone. Holds no data, so one object serves every machine.
// Runs in the animation phase of the frame, on the UI thread.
class AnimatedWindowAnimState : public anim::StateBehaviour {
 public:
  void OnStateExit(anim::Animator& animator, const anim::StateInfo& state, int layer) override;
};

}  // namespace vitrina
