#pragma once

#include <deque>
#include <memory>

#include "platform/anim/Controller.h"
#include "platform/anim/StateInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Runtime.h"

namespace vitrina::anim {

class Animator;

// Advances the Animators of the screen once a frame, in the frame's animation phase, then
// delivers the state exits of that phase. A runtime service: the first Animator creates it.
// UI thread only.
class AnimationSystem {
 public:
  explicit AnimationSystem(engine::Runtime& runtime);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The runtime's system, created and registered on first use.
  static AnimationSystem& Of(engine::Runtime& runtime);

  // Animator only: queues the exit of state `state` of `layer` for delivery in this or the next
  // animation phase.
  void QueueExit(Animator& animator, std::shared_ptr<const Controller> controller, int layer, int state, StateInfo info);
  std::size_t pendingExits() const { return exits_.size(); }

  // Frame loop only: advances every active and enabled Animator in tree order, then delivers
  // the queued exits, those queued during delivery included. Tells the runtime's pacer of motion
  // while an Animator needs frames (Animator::NeedsFrames), and asks it for the next frame while
  // exits wait.
  void Step();

 private:
  struct Exit {
    engine::WeakRef<Animator> animator;
    std::shared_ptr<const Controller> controller;
    int layer;
    int state;
    StateInfo info;
  };
  void DeliverExits();

  engine::Runtime& runtime_;
  engine::Runtime::SystemId system_;
  std::deque<Exit> exits_;
};

}  // namespace vitrina::anim
