/*
 * Builds two-state show and hide controllers. Slide and Fade each prepare one still clip per state
 * and pass them to Make, which adds the states, the bool and the two transitions.
 */
#include "platform/anim/SectionController.h"

#include "platform/anim/ControllerBuilder.h"

namespace vitrina::anim {

namespace {

std::shared_ptr<const Controller> Make(Clip shown, Clip hidden, std::shared_ptr<StateBehaviour> notifier, float seconds) {
  ControllerBuilder b;
  b.AddBool(SectionController::kShowParameter);
  // The first state added becomes the default, so Hide has to come before Show.
  b.AddState(SectionController::kHideState).WithClip(std::move(hidden)).WithBehaviour(notifier);
  b.AddState(SectionController::kShowState).WithClip(std::move(shown)).WithBehaviour(notifier);
  // The two transitions test opposite values of one bool, so for either value just one state has a
  // way out.
  b.AddTransition(SectionController::kHideState, SectionController::kShowState)
      .IfBool(SectionController::kShowParameter, true)
      .Duration(seconds);
  b.AddTransition(SectionController::kShowState, SectionController::kHideState)
      .IfBool(SectionController::kShowParameter, false)
      .Duration(seconds);
  return b.Build();
}

}  // namespace

std::shared_ptr<const Controller> SectionController::Slide(engine::Vec2 hiddenOffset, std::shared_ptr<StateBehaviour> notifier,
                                                           float seconds) {
  Clip shown;
  shown.Set(Property::OffsetX, Curve::Constant(0)).Set(Property::OffsetY, Curve::Constant(0));
  Clip hidden;
  // Both clips set the same properties because a blend holds, rather than moves, a property that
  // one side lacks. A hidden x of 300 blended halfway to 0 gives 150.
  hidden.Set(Property::OffsetX, Curve::Constant(hiddenOffset.x)).Set(Property::OffsetY, Curve::Constant(hiddenOffset.y));
  return Make(std::move(shown), std::move(hidden), std::move(notifier), seconds);
}

std::shared_ptr<const Controller> SectionController::Fade(std::shared_ptr<StateBehaviour> notifier, float seconds) {
  Clip shown;
  shown.Set(Property::Opacity, Curve::Constant(1));
  Clip hidden;
  hidden.Set(Property::Opacity, Curve::Constant(0));
  return Make(std::move(shown), std::move(hidden), std::move(notifier), seconds);
}

}  // namespace vitrina::anim
