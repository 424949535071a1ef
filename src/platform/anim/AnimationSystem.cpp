/*
 * Advances the active animators each frame, then tells the behaviours of the states that were
 * left. Exits wait in one queue, first in, first out, between QueueExit and DeliverExits. One
 * queued by a behaviour during delivery is handled in the same phase, up to the limit.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"

namespace vitrina::anim {

namespace {
// Exits delivered in one phase before the rest waits for the next frame: a guard against
// behaviours that keep playing states from their own notifications.
constexpr std::size_t kMaxExitsPerPhase = 10000;
}  // namespace

AnimationSystem::AnimationSystem(engine::Runtime& runtime)
    : runtime_(runtime), system_(runtime.AddSystem(engine::FramePhase::Animation, [this] { Step(); })) {}

AnimationSystem::~AnimationSystem() { runtime_.RemoveSystem(system_); }

AnimationSystem& AnimationSystem::Of(engine::Runtime& runtime) {
  if (AnimationSystem* existing = runtime.Service<AnimationSystem>()) return *existing;
  auto created = std::make_shared<AnimationSystem>(runtime);
  // Taken before the move below, which leaves `created` empty.
  AnimationSystem& system = *created;
  runtime.SetService<AnimationSystem>(std::move(created));
  return system;
}

void AnimationSystem::QueueExit(Animator& animator, std::shared_ptr<const Controller> controller, int layer, int state,
                                StateInfo info) {
  // The weak reference lets the animator die before delivery; the shared controller keeps the
  // state's behaviours alive until then.
  exits_.push_back({engine::WeakRef<Animator>(&animator), std::move(controller), layer, state, std::move(info)});
}

void AnimationSystem::Step() {
  const float dt = runtime_.time().deltaTime();
  bool moving = false;
  for (Animator* animator : runtime_.screen().FindObjectsOfType<Animator>()) {
    if (!animator->IsActiveAndEnabled()) continue;
    animator->Advance(dt);
    moving = moving || animator->NeedsFrames();
  }
  DeliverExits();
  if (moving) runtime_.pacer().NoteMotion();
  // Leftover exits need another frame even when no animator is moving.
  if (!exits_.empty()) runtime_.pacer().RequestNextFrame();
}

void AnimationSystem::DeliverExits() {
  for (std::size_t delivered = 0; !exits_.empty(); ++delivered) {
    // Exits 0 to 9999 are delivered; the next one stays queued.
    if (delivered == kMaxExitsPerPhase) {
      engine::Log::Error("Animation state exits keep causing more exits; the rest waits for the next frame.");
      return;
    }
    // Taken off the queue first, because a behaviour may add exits while it runs.
    Exit exit = std::move(exits_.front());
    exits_.pop_front();
    const auto& state = exit.controller->layers()[static_cast<std::size_t>(exit.layer)].states[static_cast<std::size_t>(exit.state)];
    for (const auto& behaviour : state.behaviours) {
      // Fetched anew for each behaviour, as the previous one may have destroyed the animator.
      Animator* animator = exit.animator.Get();
      if (animator == nullptr) break;
      behaviour->OnStateExit(*animator, exit.info, exit.layer);
    }
  }
}

}  // namespace vitrina::anim
