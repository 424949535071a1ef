#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Controller.h"
#include "platform/anim/ParameterId.h"
#include "platform/anim/StateInfo.h"
#include "platform/engine/Component.h"

namespace vitrina::anim {

// The animation state machine of one element: runs a Controller, keeps its parameter values and,
// per layer, the current state, its normalised time and the transition in progress.
//
// Advancing: in every frame's animation phase the AnimationSystem advances every active and
// enabled Animator, in tree order, by the frame's scaled time times `speed`. A transition that
// may fire is looked for only when none is in progress (transitions are not interrupted): those
// from any state first, then the current state's, in declaration order; the first whose
// conditions hold (and whose exit time has come) starts and resets the triggers it tests. During
// a transition both states advance and the element shows the blend of their poses; at its end
// the destination becomes the current state and the source counts as left. After advancing, the
// current pose of each layer is written to the element, later layers over earlier ones; a state
// without a clip writes nothing. While disabled an Animator keeps its state and does not advance.
//
// Leaving a state is reported to its StateBehaviours (see StateBehaviour for when). UI thread only.
class Animator : public engine::Component {
 public:
  // As the normalised time of Play: keep the time of a state already playing, otherwise start at 0.
  static constexpr float kFromCurrent = -std::numeric_limits<float>::infinity();

  Animator() = default;
  explicit Animator(std::shared_ptr<const Controller> controller);

  // Replaces the controller; parameters return to their defaults and every layer to its default
  // state at time 0, without exit notifications.
  void SetController(std::shared_ptr<const Controller> controller);
  const std::shared_ptr<const Controller>& controller() const { return controller_; }

  // True once the element has been active, that is once the component has run its creation step.
  bool IsInitialized() const { return awoken(); }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Jumps at once to `state` on `layer` (-1: the first layer that has it) at `normalizedTime`,
  // ending any transition in progress there, and writes the new pose to the element at once.
  // The state the layer was in (the source of a transition in progress) counts as left unless it
  // is `state` itself; its exit is delivered in the next animation phase (the current one when
  // called from inside a notification). So Play of the destination of a transition finishes that
  // transition, and Play of the state already current only moves its time.
  // An unknown state or layer is logged and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = kFromCurrent);

  // Parameters. A name the controller lacks, or one of another kind, is logged and ignored
  // (getters then return false or 0). GetBool also reads a trigger: true while it is set.
  void SetBool(const ParameterId& id, bool value);
  bool GetBool(const ParameterId& id) const;
  void SetInteger(const ParameterId& id, int value);
  int GetInteger(const ParameterId& id) const;
  // A trigger stays set until a transition that tests it starts, or ResetTrigger.
  void SetTrigger(const ParameterId& id);
  void ResetTrigger(const ParameterId& id);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  // The current state of the layer: during a transition, its source.
  StateInfo GetCurrentStateInfo(int layer) const;
  // During a transition, its destination; otherwise an empty StateInfo.
  StateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  std::string_view CurrentStateName(int layer = 0) const;
  float CurrentNormalizedTime(int layer = 0) const;

  // Frame loop only (AnimationSystem): advances by `deltaTime` scaled seconds times `speed`.
  void Advance(float deltaTime);
  // True while further advancing can change the pose or start a transition by time alone: a
  // transition in progress, a clip still playing (or looping), or a transition whose conditions
  // hold and which waits for its exit time. A parameter set later is seen in that frame's advance.
  bool NeedsFrames() const;

 protected:
  void Awake() override;

 private:
  struct LayerState {
    int state = 0;
    float time = 0;
    int transition = -1;  // index into the layer's transitions, -1 when none is in progress
    float nextTime = 0;
    float elapsed = 0;
  };

  int ParameterIndex(const ParameterId& id, Controller::ParameterKind kind, const char* what) const;
  bool Holds(const Controller::Condition& condition) const;
  int FindTransition(int layer) const;
  void BeginTransition(int layer, int transition);
  void FinishTransition(int layer);
  void ReportExit(int layer, int state, float time);
  StateInfo Describe(int layer, int state, float time) const;
  void ApplyPose();
  bool ValidLayer(int layer) const;

  std::shared_ptr<const Controller> controller_;
  std::vector<int> values_;
  std::vector<LayerState> layers_;
  float speed_ = 1;
};

}  // namespace vitrina::anim
