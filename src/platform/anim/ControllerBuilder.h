#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Clip.h"
#include "platform/anim/Controller.h"
#include "platform/anim/ParameterId.h"
#include "platform/anim/StateBehaviour.h"

namespace vitrina::anim {

// Builds a Controller from names, the way a screen's construction code describes its animations:
//
//   ControllerBuilder b;
//   b.AddBool("show");
//   b.AddState("Hide").WithClip(hidden);          // the first state of a layer is its default
//   b.AddState("Show").WithClip(shown);
//   b.AddTransition("Hide", "Show").IfBool("show", true).Duration(0.25f);
//   b.AddTransition("Show", "Hide").IfBool("show", false).Duration(0.25f);
//   std::shared_ptr<const Controller> controller = b.Build();
//
// Layer 0 ("Base Layer") exists from the start; states and transitions go to the layer added
// last. Names are resolved by Build: an unknown or duplicate name, a parameter of the wrong kind
// or a transition that could fire without end (no condition and no exit time) is a programming
// error: it asserts, and in a release build the faulty item is logged and left out.
class ControllerBuilder {
 public:
  class StateBuilder {
   public:
    // Seconds the state lasts; more than 0 (default 1).
    StateBuilder& Length(float seconds);
    StateBuilder& Loop(bool loop = true);
    StateBuilder& WithClip(Clip clip);
    StateBuilder& WithBehaviour(std::shared_ptr<StateBehaviour> behaviour);

   private:
    friend class ControllerBuilder;
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    std::optional<Clip> clip_;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours_;
  };

  class TransitionBuilder {
   public:
    TransitionBuilder& IfBool(const ParameterId& parameter, bool value);
    TransitionBuilder& IfIntEquals(const ParameterId& parameter, int value);
    TransitionBuilder& IfIntGreater(const ParameterId& parameter, int value);
    TransitionBuilder& IfIntLess(const ParameterId& parameter, int value);
    // Fires when the trigger is set, and resets it.
    TransitionBuilder& IfTrigger(const ParameterId& parameter);
    TransitionBuilder& ExitTime(float normalizedTime);
    // Seconds of the blend; 0 (the default) switches at once.
    TransitionBuilder& Duration(float seconds);
    TransitionBuilder& CanTransitionToSelf(bool can = true);

   private:
    friend class ControllerBuilder;
    struct PendingCondition {
      std::string parameter;
      Controller::ConditionKind kind;
      int value;
    };
    bool fromAny_ = false;
    std::string from_;
    std::string to_;
    std::vector<PendingCondition> conditions_;
    std::optional<float> exitTime_;
    float duration_ = 0;
    bool toSelf_ = false;
  };

  ControllerBuilder();

  ControllerBuilder& AddBool(std::string name, bool defaultValue = false);
  ControllerBuilder& AddInt(std::string name, int defaultValue = 0);
  ControllerBuilder& AddTrigger(std::string name);

  ControllerBuilder& AddLayer(std::string name);
  StateBuilder& AddState(std::string name);
  ControllerBuilder& SetDefaultState(std::string name);
  TransitionBuilder& AddTransition(std::string from, std::string to);
  TransitionBuilder& AddAnyStateTransition(std::string to);

  std::shared_ptr<const Controller> Build() const;

 private:
  struct PendingLayer {
    std::string name;
    std::deque<StateBuilder> states;
    std::deque<TransitionBuilder> transitions;
    std::string defaultState;
  };
  ControllerBuilder& AddParameter(std::string name, Controller::ParameterKind kind, int defaultValue);

  std::vector<Controller::Parameter> parameters_;
  std::deque<PendingLayer> layers_;
};

}  // namespace vitrina::anim
