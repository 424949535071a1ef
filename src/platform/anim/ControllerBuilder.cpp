/*
 * Collects parameters, layers, states and transitions by name, then resolves the names to indices
 * in Build. States and transitions go to the layer added last, so a layer has to be completed
 * before the next AddLayer. Because names are resolved only at the end, a transition may mention
 * states and parameters that are declared after it. An entry that fails a check is logged and left
 * out, and the rest is still built where assertions are disabled.
 */
#include "platform/anim/ControllerBuilder.h"

#include <cassert>

#include "platform/engine/Log.h"

namespace vitrina::anim {

namespace {

// Logs a failure and, where assertions are enabled, stops there. Otherwise it returns false, and
// the caller has to skip the entry.
bool Check(bool ok, const std::string& message) {
  if (!ok) {
    engine::Log::Error("Animation controller: " + message);
    assert(false && "invalid animation controller; the log says why");
  }
  return ok;
}

Controller::ParameterKind KindFor(Controller::ConditionKind condition) {
  switch (condition) {
    case Controller::ConditionKind::BoolEquals:
      return Controller::ParameterKind::Bool;
    case Controller::ConditionKind::TriggerSet:
      return Controller::ParameterKind::Trigger;
    // The three int comparisons.
    default:
      return Controller::ParameterKind::Int;
  }
}

}  // namespace

ControllerBuilder::StateBuilder& ControllerBuilder::StateBuilder::Length(float seconds) {
  length_ = seconds;
  return *this;
}

ControllerBuilder::StateBuilder& ControllerBuilder::StateBuilder::Loop(bool loop) {
  loop_ = loop;
  return *this;
}

ControllerBuilder::StateBuilder& ControllerBuilder::StateBuilder::WithClip(Clip clip) {
  clip_ = std::move(clip);
  return *this;
}

ControllerBuilder::StateBuilder& ControllerBuilder::StateBuilder::WithBehaviour(std::shared_ptr<StateBehaviour> behaviour) {
  // Null is dropped here, because the delivery of exits calls each behaviour without testing it.
  if (behaviour) behaviours_.push_back(std::move(behaviour));
  return *this;
}

// Conditions keep the parameter's name; Build looks it up and checks its kind. The value is stored
// as 0 or 1, the same form in which Animator keeps bools.
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::IfBool(const ParameterId& parameter, bool value) {
  conditions_.push_back({parameter.name(), Controller::ConditionKind::BoolEquals, value ? 1 : 0});
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::IfIntEquals(const ParameterId& parameter, int value) {
  conditions_.push_back({parameter.name(), Controller::ConditionKind::IntEquals, value});
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::IfIntGreater(const ParameterId& parameter, int value) {
  conditions_.push_back({parameter.name(), Controller::ConditionKind::IntGreater, value});
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::IfIntLess(const ParameterId& parameter, int value) {
  conditions_.push_back({parameter.name(), Controller::ConditionKind::IntLess, value});
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::IfTrigger(const ParameterId& parameter) {
  // The 1 only fills the field: a trigger condition just tests whether the trigger is set.
  conditions_.push_back({parameter.name(), Controller::ConditionKind::TriggerSet, 1});
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::ExitTime(float normalizedTime) {
  exitTime_ = normalizedTime;
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::Duration(float seconds) {
  duration_ = seconds;
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::CanTransitionToSelf(bool can) {
  toSelf_ = can;
  return *this;
}

// Gives the builder a layer from the start, so the calls that use the last layer find one.
ControllerBuilder::ControllerBuilder() { AddLayer("Base Layer"); }

// Compares hashes, not names, since lookups go by hash alone and two parameters with one hash
// could not be told apart. On a clash the first declaration stays.
ControllerBuilder& ControllerBuilder::AddParameter(std::string name, Controller::ParameterKind kind, int defaultValue) {
  const std::uint32_t hash = HashName(name);
  for (const auto& p : parameters_) {
    if (!Check(p.hash != hash, "parameter \"" + name + "\" is declared twice or its hash collides with \"" + p.name + "\"")) {
      return *this;
    }
  }
  parameters_.push_back({std::move(name), hash, kind, defaultValue});
  return *this;
}

ControllerBuilder& ControllerBuilder::AddBool(std::string name, bool defaultValue) {
  return AddParameter(std::move(name), Controller::ParameterKind::Bool, defaultValue ? 1 : 0);
}

ControllerBuilder& ControllerBuilder::AddInt(std::string name, int defaultValue) {
  return AddParameter(std::move(name), Controller::ParameterKind::Int, defaultValue);
}

ControllerBuilder& ControllerBuilder::AddTrigger(std::string name) {
  return AddParameter(std::move(name), Controller::ParameterKind::Trigger, 0);
}

ControllerBuilder& ControllerBuilder::AddLayer(std::string name) {
  layers_.push_back({std::move(name), {}, {}, {}});
  return *this;
}

ControllerBuilder::StateBuilder& ControllerBuilder::AddState(std::string name) {
  PendingLayer& layer = layers_.back();
  // The first state is the default until SetDefaultState names another. That call therefore has to
  // follow the layer's first AddState, which would overwrite it.
  if (layer.states.empty()) layer.defaultState = name;
  StateBuilder& state = layer.states.emplace_back();
  state.name_ = std::move(name);
  return state;
}

ControllerBuilder& ControllerBuilder::SetDefaultState(std::string name) {
  layers_.back().defaultState = std::move(name);
  return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::AddTransition(std::string from, std::string to) {
  TransitionBuilder& t = layers_.back().transitions.emplace_back();
  t.from_ = std::move(from);
  t.to_ = std::move(to);
  return t;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::AddAnyStateTransition(std::string to) {
  TransitionBuilder& t = layers_.back().transitions.emplace_back();
  t.fromAny_ = true;
  t.to_ = std::move(to);
  return t;
}

// Leaves the builder unchanged, so it can be called again; the controllers built this way share
// their behaviour objects.
std::shared_ptr<const Controller> ControllerBuilder::Build() const {
  std::vector<Controller::Layer> layers;
  for (const PendingLayer& pending : layers_) {
    Controller::Layer layer{pending.name, {}, {}, 0};
    // Searches only the states accepted so far, so the result is an index into the finished layer,
    // and a transition that names a rejected state counts as having an unknown one.
    auto find_state = [&layer](const std::string& name) {
      for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) return static_cast<int>(i);
      }
      return -1;
    };
    for (const StateBuilder& s : pending.states) {
      const std::string where = "state \"" + s.name_ + "\" of layer \"" + pending.name + "\"";
      if (!Check(find_state(s.name_) < 0, where + " is declared twice")) continue;
      if (!Check(s.length_ > 0, where + " needs a length of more than 0 seconds")) continue;
      layer.states.push_back({s.name_, HashName(s.name_), s.length_, s.loop_, s.clip_, s.behaviours_});
    }
    // A layer left out here moves the later ones down by one index.
    if (!Check(!layer.states.empty(), "layer \"" + pending.name + "\" has no state")) continue;
    const int default_state = find_state(pending.defaultState);
    // Falling back to 0 is possible because the layer has at least one state by now.
    layer.defaultState = Check(default_state >= 0, "default state \"" + pending.defaultState + "\" is unknown") ? default_state : 0;

    std::vector<Controller::Transition> any_state;
    std::vector<Controller::Transition> from_state;
    for (const TransitionBuilder& t : pending.transitions) {
      const std::string where = "transition " + (t.fromAny_ ? std::string("from any state") : "from \"" + t.from_ + "\"") +
                                " to \"" + t.to_ + "\"";
      const int from = t.fromAny_ ? Controller::kAnyState : find_state(t.from_);
      const int to = find_state(t.to_);
      // `kAnyState` and "not found" are both -1, so only the flag tells a transition from any
      // state apart from an unknown source.
      if (!Check(from != -1 || t.fromAny_, where + ": unknown source state")) continue;
      if (!Check(to >= 0, where + ": unknown destination state")) continue;
      // With neither, the transition would start as soon as its source state became current.
      if (!Check(!t.conditions_.empty() || t.exitTime_.has_value(), where + " needs a condition or an exit time")) continue;
      Controller::Transition built{from, to, {}, t.exitTime_, t.duration_ < 0 ? 0 : t.duration_, t.toSelf_};
      bool valid = true;
      for (const auto& c : t.conditions_) {
        const std::uint32_t hash = HashName(c.parameter);
        int index = -1;
        for (std::size_t i = 0; i < parameters_.size(); ++i) {
          if (parameters_[i].hash == hash) index = static_cast<int>(i);
        }
        // The order matters: when the index is -1, the second check is skipped and the vector is
        // not read out of range.
        valid = Check(index >= 0, where + ": unknown parameter \"" + c.parameter + "\"") &&
                Check(parameters_[static_cast<std::size_t>(index)].kind == KindFor(c.kind),
                      where + ": parameter \"" + c.parameter + "\" is of another kind");
        if (!valid) break;
        built.conditions.push_back({c.kind, index, c.value});
      }
      // One bad condition drops the whole transition; without that condition it would fire too
      // easily.
      if (!valid) continue;
      (t.fromAny_ ? any_state : from_state).push_back(std::move(built));
    }
    // Puts transitions from any state first and keeps the declared order within each group, which
    // Animator relies on when it takes the first match. Declared as A to B, any to C, B to A, they
    // end up as any to C, A to B, B to A.
    layer.transitions = std::move(any_state);
    layer.transitions.insert(layer.transitions.end(), from_state.begin(), from_state.end());
    layers.push_back(std::move(layer));
  }
  // The parameters are copied in the same order, so the indices stored in the conditions fit the
  // new controller.
  return std::make_shared<const Controller>(parameters_, std::move(layers));
}

}  // namespace vitrina::anim
