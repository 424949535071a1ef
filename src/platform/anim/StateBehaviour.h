#pragma once

#include "platform/anim/StateInfo.h"

namespace vitrina::anim {

class Animator;

// An object attached to states of a controller and told when an Animator leaves one of them.
// A state is left at the end of the transition out of it, or at once when Play jumps from it to
// another state (Animator::Play). Notifications are delivered in the frame's animation phase,
// after every Animator has advanced, in the order the states were left; a behaviour may set
// parameters or play states from inside one, and the exits this causes are delivered in the same
// phase. One behaviour object is shared by every Animator that uses the controller, so it should
// keep no per-Animator data. UI thread only.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;

  // `state` describes the state left, with its normalised time at that moment. The default does nothing.
  virtual void OnStateExit(Animator& animator, const StateInfo& state, int layer);
};

}  // namespace vitrina::anim
