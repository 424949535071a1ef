#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Clip.h"
#include "platform/anim/StateBehaviour.h"

namespace vitrina::anim {

// An animation state machine's definition: parameters, and layers of states and transitions.
// Plain, immutable data shared by every Animator that uses it; build one with ControllerBuilder,
// which checks that every name resolves. Indices below are positions in the vectors.
class Controller {
 public:
  enum class ParameterKind { Bool, Int, Trigger };
  struct Parameter {
    std::string name;
    std::uint32_t hash;
    ParameterKind kind;
    int defaultValue;  // bools and triggers: 0 or 1
  };

  enum class ConditionKind { BoolEquals, IntEquals, IntGreater, IntLess, TriggerSet };
  struct Condition {
    ConditionKind kind;
    int parameter;
    int value;  // the bool (0 or 1) or the int compared with; unused for triggers
  };

  static constexpr int kAnyState = -1;
  struct Transition {
    int from;  // a state index, or kAnyState
    int to;
    std::vector<Condition> conditions;  // all must hold
    // The transition may start only once the source state's normalised time has reached this.
    std::optional<float> exitTime;
    float duration;  // seconds of the blend from the source's pose to the destination's
    // For transitions from any state: whether it may fire while `to` is already the current state.
    bool canTransitionToSelf;
  };

  struct State {
    std::string name;
    std::uint32_t hash;
    float length;  // seconds, more than 0
    bool loop;     // the clip repeats past normalised time 1 instead of holding its last frame
    std::optional<Clip> clip;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
  };

  struct Layer {
    std::string name;
    std::vector<State> states;
    // Transitions from any state come first in evaluation, then the current state's, each group in this order.
    std::vector<Transition> transitions;
    int defaultState;
  };

  Controller(std::vector<Parameter> parameters, std::vector<Layer> layers);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }

  // -1 when there is none.
  int FindParameter(std::uint32_t hash) const;
  int FindState(int layer, std::uint32_t hash) const;

 private:
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

}  // namespace vitrina::anim
