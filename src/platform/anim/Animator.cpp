/*
 * Steps a state machine per layer and writes the resulting poses to the element. Advance moves
 * each layer's times, lets FindTransition, BeginTransition and FinishTransition change its state,
 * and ends in ApplyPose; Play changes a state directly and ends there too. The entries of values_
 * and layers_ stand at the same indices as the controller's parameters and layers, and
 * SetController alone rebuilds them, which is why the helpers index without checks. Exits are only
 * queued on the AnimationSystem, so no behaviour runs while a layer is being changed.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"

namespace vitrina::anim {

namespace {

// Absorbs the rounding of summed frame times, so a 0.25 s transition ends after 15 frames of 1/60 s.
constexpr float kTimeEpsilon = 1e-5f;

// Layer times grow without wrapping, so they are brought into 0..1 only here. A looping state at
// 2.25 samples 0.25, and at -0.25, reached with negative speed, 0.75, because floor rounds down.
float ClipTime(const Controller::State& state, float normalizedTime) {
  if (state.loop) return normalizedTime - std::floor(normalizedTime);
  return normalizedTime < 0 ? 0 : (normalizedTime > 1 ? 1 : normalizedTime);
}

// A state without a clip gives an empty pose, which leaves the other side's values unchanged in a
// blend.
Pose Sample(const Controller::State& state, float normalizedTime) {
  return state.clip ? state.clip->Sample(ClipTime(state, normalizedTime)) : Pose();
}

}  // namespace

Animator::Animator(std::shared_ptr<const Controller> controller) { SetController(std::move(controller)); }

// Drops all run state, then rebuilds it from the new definition. No pose is written here: the
// element keeps its look until the next Awake, Play or Advance.
void Animator::SetController(std::shared_ptr<const Controller> controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
  for (const auto& layer : controller_->layers()) {
    LayerState state;
    state.state = layer.defaultState;
    layers_.push_back(state);
  }
}

void Animator::Awake() {
  Component::Awake();
  AnimationSystem::Of(runtime());
  ApplyPose();
}

bool Animator::ValidLayer(int layer) const { return layer >= 0 && layer < layerCount(); }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const std::uint32_t hash = HashName(state);
  if (layer == -1) {
    // Testing layer in the loop condition ends the search at the first match. Without a controller
    // layerCount() is 0, so the pointer is not dereferenced; layer then stays -1 and fails
    // ValidLayer below.
    for (int i = 0; i < layerCount() && layer == -1; ++i) {
      if (controller_->FindState(i, hash) >= 0) layer = i;
    }
  }
  const int target = controller_ && ValidLayer(layer) ? controller_->FindState(layer, hash) : -1;
  if (target < 0) {
    const std::string where = layer < 0 ? std::string("on any layer") : "on layer " + std::to_string(layer);
    engine::Log::Error("Animator on \"" + element().name() + "\": no state \"" + std::string(state) + "\" " + where + ".");
    return;
  }
  LayerState& r = layers_[static_cast<std::size_t>(layer)];
  const Controller::Layer& def = controller_->layers()[static_cast<std::size_t>(layer)];
  // Must be worked out before the transition is cleared below, since it decides which clock the
  // target state continues from.
  const bool into_target = r.transition >= 0 && def.transitions[static_cast<std::size_t>(r.transition)].to == target;
  float start = normalizedTime;
  if (normalizedTime == kFromCurrent) {
    if (r.state == target && r.transition < 0) return;
    // Halfway from Hide to Show, with nextTime 0.4, playing Show goes on at 0.4 and playing Hide
    // goes on at Hide's own time. A state that is neither starts at 0.
    start = into_target ? r.nextTime : (r.state == target ? r.time : 0);
  }
  // Reported before state and time are overwritten, so the exit carries the values of the state
  // being left.
  if (r.state != target) ReportExit(layer, r.state, r.time);
  r.state = target;
  r.time = start;
  r.transition = -1;
  ApplyPose();
}

// Values of all kinds share one int vector, so the kind check is what stops, say, SetInteger from
// writing into a trigger.
int Animator::ParameterIndex(const ParameterId& id, Controller::ParameterKind kind, const char* what) const {
  const int index = controller_ ? controller_->FindParameter(id.hash()) : -1;
  if (index < 0 || controller_->parameters()[static_cast<std::size_t>(index)].kind != kind) {
    engine::Log::Error("Animator on \"" + element().name() + "\": no " + what + " parameter \"" + id.name() + "\".");
    return -1;
  }
  return index;
}

void Animator::SetBool(const ParameterId& id, bool value) {
  const int i = ParameterIndex(id, Controller::ParameterKind::Bool, "bool");
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

// Triggers are looked up directly first, because ParameterIndex would log an error for the kind
// mismatch.
bool Animator::GetBool(const ParameterId& id) const {
  const int i = controller_ ? controller_->FindParameter(id.hash()) : -1;
  if (i >= 0 && controller_->parameters()[static_cast<std::size_t>(i)].kind == Controller::ParameterKind::Trigger) {
    return values_[static_cast<std::size_t>(i)] != 0;
  }
  const int b = ParameterIndex(id, Controller::ParameterKind::Bool, "bool");
  return b >= 0 && values_[static_cast<std::size_t>(b)] != 0;
}

void Animator::SetInteger(const ParameterId& id, int value) {
  const int i = ParameterIndex(id, Controller::ParameterKind::Int, "int");
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

int Animator::GetInteger(const ParameterId& id) const {
  const int i = ParameterIndex(id, Controller::ParameterKind::Int, "int");
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0;
}

void Animator::SetTrigger(const ParameterId& id) {
  const int i = ParameterIndex(id, Controller::ParameterKind::Trigger, "trigger");
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(const ParameterId& id) {
  const int i = ParameterIndex(id, Controller::ParameterKind::Trigger, "trigger");
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

// Expects valid indices; callers check the layer beforehand.
StateInfo Animator::Describe(int layer, int state, float time) const {
  const Controller::State& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  return {s.name, s.hash, s.length, time, s.loop};
}

StateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (!ValidLayer(layer)) return {};
  const LayerState& r = layers_[static_cast<std::size_t>(layer)];
  return Describe(layer, r.state, r.time);
}

StateInfo Animator::GetNextStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const LayerState& r = layers_[static_cast<std::size_t>(layer)];
  const auto& t = controller_->layers()[static_cast<std::size_t>(layer)].transitions[static_cast<std::size_t>(r.transition)];
  return Describe(layer, t.to, r.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return ValidLayer(layer) && layers_[static_cast<std::size_t>(layer)].transition >= 0;
}

std::string_view Animator::CurrentStateName(int layer) const {
  if (!ValidLayer(layer)) return {};
  const LayerState& r = layers_[static_cast<std::size_t>(layer)];
  return controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(r.state)].name;
}

float Animator::CurrentNormalizedTime(int layer) const {
  return ValidLayer(layer) ? layers_[static_cast<std::size_t>(layer)].time : 0;
}

// Bools are stored as 0 or 1, so they share the integer comparison.
bool Animator::Holds(const Controller::Condition& c) const {
  const int value = values_[static_cast<std::size_t>(c.parameter)];
  switch (c.kind) {
    case Controller::ConditionKind::BoolEquals:
    case Controller::ConditionKind::IntEquals:
      return value == c.value;
    case Controller::ConditionKind::IntGreater:
      return value > c.value;
    case Controller::ConditionKind::IntLess:
      return value < c.value;
    case Controller::ConditionKind::TriggerSet:
      return value != 0;
  }
  return false;
}

// Returns the lowest index that qualifies, so precedence between transitions is their position in
// the vector.
int Animator::FindTransition(int layer) const {
  const LayerState& r = layers_[static_cast<std::size_t>(layer)];
  const auto& transitions = controller_->layers()[static_cast<std::size_t>(layer)].transitions;
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const Controller::Transition& t = transitions[i];
    if (t.from == Controller::kAnyState) {
      if (t.to == r.state && !t.canTransitionToSelf) continue;
    } else if (t.from != r.state) {
      continue;
    }
    // Compared with the unwrapped time: on a looping state an exit time of 1.5 is reached halfway
    // through the second pass, and stays reached afterwards.
    if (t.exitTime && r.time + kTimeEpsilon < *t.exitTime) continue;
    bool holds = true;
    for (const auto& c : t.conditions) holds = holds && Holds(c);
    if (holds) return static_cast<int>(i);
  }
  return -1;
}

// Repeats the source and condition tests of FindTransition; change both together, or a waiting
// transition may get no frames.
bool Animator::NeedsFrames() const {
  if (!controller_ || speed_ == 0) return false;
  for (int layer = 0; layer < layerCount(); ++layer) {
    const LayerState& r = layers_[static_cast<std::size_t>(layer)];
    if (r.transition >= 0) return true;
    const Controller::Layer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    const Controller::State& current = def.states[static_cast<std::size_t>(r.state)];
    if (current.clip && (current.loop || (speed_ > 0 ? r.time < 1 : r.time > 0))) return true;
    for (const Controller::Transition& t : def.transitions) {
      const bool from = t.from == Controller::kAnyState ? (t.to != r.state || t.canTransitionToSelf) : t.from == r.state;
      // Once the exit time has been reached, only a parameter change can make the transition fire,
      // so it is no reason to keep asking for frames.
      if (!from || !t.exitTime || r.time + kTimeEpsilon >= *t.exitTime) continue;
      bool holds = true;
      for (const auto& c : t.conditions) holds = holds && Holds(c);
      if (holds) return true;
    }
  }
  return false;
}

// Parameters are shared by the layers, so a trigger reset here is already off for later layers in
// the same Advance.
void Animator::BeginTransition(int layer, int transition) {
  LayerState& r = layers_[static_cast<std::size_t>(layer)];
  const auto& t = controller_->layers()[static_cast<std::size_t>(layer)].transitions[static_cast<std::size_t>(transition)];
  for (const auto& c : t.conditions) {
    if (c.kind == Controller::ConditionKind::TriggerSet) values_[static_cast<std::size_t>(c.parameter)] = 0;
  }
  r.transition = transition;
  r.nextTime = 0;
  r.elapsed = 0;
  if (t.duration <= 0) FinishTransition(layer);
}

// The destination keeps the time it gathered during the blend, so its clip continues without a
// jump.
void Animator::FinishTransition(int layer) {
  LayerState& r = layers_[static_cast<std::size_t>(layer)];
  const auto& t = controller_->layers()[static_cast<std::size_t>(layer)].transitions[static_cast<std::size_t>(r.transition)];
  ReportExit(layer, r.state, r.time);
  r.state = t.to;
  r.time = r.nextTime;
  r.transition = -1;
}

void Animator::ReportExit(int layer, int state, float time) {
  const auto& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  if (s.behaviours.empty()) return;
  // The controller travels with the exit because the layer and state indices mean something only
  // in it, and SetController may replace it before delivery.
  AnimationSystem::Of(runtime()).QueueExit(*this, controller_, layer, state, Describe(layer, state, time));
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  const float dt = deltaTime * speed_;
  for (int layer = 0; layer < layerCount(); ++layer) {
    LayerState& r = layers_[static_cast<std::size_t>(layer)];
    const Controller::Layer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    // Normalised time: at speed 1.5, a 0.1 s frame moves a 2 s state by 0.15 / 2 = 0.075. The
    // length must not be 0.
    r.time += dt / def.states[static_cast<std::size_t>(r.state)].length;
    if (r.transition >= 0) {
      const auto& t = def.transitions[static_cast<std::size_t>(r.transition)];
      r.nextTime += dt / def.states[static_cast<std::size_t>(t.to)].length;
      // The absolute value lets a transition finish at negative speed too, while the state times
      // run backwards.
      r.elapsed += std::abs(dt);
      // A layer takes one step per Advance: after finishing, the next transition is looked for in
      // the following frame.
      if (r.elapsed + kTimeEpsilon >= t.duration) FinishTransition(layer);
    } else if (const int t = FindTransition(layer); t >= 0) {
      BeginTransition(layer, t);
    }
  }
  ApplyPose();
}

void Animator::ApplyPose() {
  if (!controller_) return;
  for (int layer = 0; layer < layerCount(); ++layer) {
    const LayerState& r = layers_[static_cast<std::size_t>(layer)];
    const Controller::Layer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    const Controller::State& current = def.states[static_cast<std::size_t>(r.state)];
    if (r.transition < 0) {
      Sample(current, r.time).ApplyTo(element());
      continue;
    }
    const auto& t = def.transitions[static_cast<std::size_t>(r.transition)];
    // With 0.1 s elapsed of 0.25 s the weight is 0.4. In the frame that starts a transition
    // elapsed is 0, so the source's pose still shows.
    const float weight = t.duration > 0 ? std::min(1.0f, r.elapsed / t.duration) : 1.0f;
    Pose::Blend(Sample(current, r.time), Sample(def.states[static_cast<std::size_t>(t.to)], r.nextTime), weight)
        .ApplyTo(element());
  }
}

}  // namespace vitrina::anim
