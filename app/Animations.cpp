/*
 * Builds the state machines that move pages, the drawer, its button, the carousel cards and the
 * banner. Each public function makes clips from curves, adds them as named states to a builder and
 * returns the finished, read-only controller. Some machines change state through bool or trigger
 * parameters; the drawer button and the banner have neither, so their states have to be started by
 * name. State, parameter and child names are plain strings that must match those used by the code
 * driving the machine.
 */
#include "Animations.h"

#include <cstddef>

#include "platform/anim/ControllerBuilder.h"
#include "platform/anim/SectionController.h"

namespace vitrina::animations {

namespace {

using anim::Clip;
using anim::ControllerBuilder;
using anim::Curve;
using anim::Property;

// An ease-out cubic from `from` to `to` over the state's normalised time, in five keys.
Curve Eased(float from, float to) {
  // `u` is the time left, and its cube is the share of the way still to go. From 0 to 100 the
  // inner keys come out at about 57.8, 87.5 and 98.4, so over half the distance is covered in the
  // first quarter.
  auto at = [&](float t) {
    const float u = 1 - t;
    return from + (to - from) * (1 - u * u * u);
  };
  // The end keys take `from` and `to` directly instead of computing them, so a clip lands exactly
  // on its pose.
  return Curve{{0, from}, {0.25f, at(0.25f)}, {0.5f, at(0.5f)}, {0.75f, at(0.75f)}, {1, to}};
}

// A card's pose: where it sits, how large and how turned.
struct Pose {
  float x = 0;
  float y = 0;
  float scale = 1;
  float angle = 0;
};

// Sets all four properties even where both poses agree, so a card state leaves no offset, scale or
// angle to whatever state came before.
Clip Between(const Pose& a, const Pose& b) {
  Clip clip;
  clip.Set(Property::OffsetX, Eased(a.x, b.x));
  clip.Set(Property::OffsetY, Eased(a.y, b.y));
  clip.Set(Property::Scale, Eased(a.scale, b.scale));
  clip.Set(Property::Rotation, Eased(a.angle, b.angle));
  return clip;
}

// Scrubbed by the finger: straight lines, so the card stays under it.
Clip Linear(const Pose& a, const Pose& b) {
  Clip clip;
  clip.Set(Property::OffsetX, Curve::Linear(a.x, b.x));
  clip.Set(Property::OffsetY, Curve::Linear(a.y, b.y));
  clip.Set(Property::Scale, Curve::Linear(a.scale, b.scale));
  clip.Set(Property::Rotation, Curve::Linear(a.angle, b.angle));
  return clip;
}

// With equal ends the eased difference is zero, and the clip holds one pose for its whole length.
Clip Still(const Pose& p) { return Between(p, p); }

// A state that only the finger moves: so long that it barely advances on its own.
constexpr float kScrubLength = 1000;

}  // namespace

std::shared_ptr<const anim::Controller> Page(engine::Vec2 hiddenOffset, bool fade, std::shared_ptr<anim::StateBehaviour> notifier,
                                             const std::vector<std::string>& flags) {
  // Each state's own clip runs over the same quarter second as the blend into it, so the blend of
  // the two moves along an eased path and each state still ends on its pose.
  Clip show;
  // With a hidden offset of 360 the page is about 152 units away after a quarter of the time, 45
  // after half, and at 0 at the end.
  show.Set(Property::OffsetX, Eased(hiddenOffset.x, 0)).Set(Property::OffsetY, Eased(hiddenOffset.y, 0));
  Clip hide;
  hide.Set(Property::OffsetX, Eased(0, hiddenOffset.x)).Set(Property::OffsetY, Eased(0, hiddenOffset.y));
  // Without `fade` neither clip has an opacity curve, so this machine leaves the page's opacity
  // alone.
  if (fade) {
    show.Set(Property::Opacity, Eased(0, 1));
    hide.Set(Property::Opacity, Eased(1, 0));
  }
  ControllerBuilder b;
  b.AddBool(anim::SectionController::kShowParameter);
  for (const std::string& flag : flags) b.AddBool(flag);
  // Both states share the one notifier object, so it has to tell from the state it is called for
  // whether the page is showing or hiding.
  b.AddState(anim::SectionController::kHideState).Length(kSeconds).WithClip(hide).WithBehaviour(notifier);
  b.AddState(anim::SectionController::kShowState).Length(kSeconds).WithClip(show).WithBehaviour(notifier);
  b.AddTransition(anim::SectionController::kHideState, anim::SectionController::kShowState)
      .IfBool(anim::SectionController::kShowParameter, true)
      .Duration(kSeconds);
  b.AddTransition(anim::SectionController::kShowState, anim::SectionController::kHideState)
      .IfBool(anim::SectionController::kShowParameter, false)
      .Duration(kSeconds);
  return b.Build();
}

// Two bools steer five states: "navigation" says which end is wanted, "swiping" that the finger is
// in charge. No transition here leads into "IdleToShow"; the code that follows the drag has to
// enter it and set its time itself.
std::shared_ptr<const anim::Controller> Drawer(float panelWidth, const std::string& panelPath, const std::string& scrimPath) {
  // Making each state from all three curves means none can forget the scrim: its opacity and its
  // active flag are always set together with the panel's offset.
  auto pose = [&](Curve panel, Curve scrim, Curve active) {
    Clip clip;
    clip.Set(Property::OffsetX, std::move(panel), panelPath);
    clip.Set(Property::Opacity, std::move(scrim), scrimPath);
    clip.Set(Property::Active, std::move(active), scrimPath);
    return clip;
  };
  const Curve closedActive = Curve::Constant(0);
  const Curve openActive = Curve::Constant(1);
  ControllerBuilder b;
  b.AddBool("navigation");
  b.AddBool("swiping");
  b.AddState("Closed").WithClip(pose(Curve::Constant(-panelWidth), Curve::Constant(0), closedActive));
  // The scrim switches on within the first hundredth of the drag, when its opacity is still about
  // 0.01, so it does not pop into view.
  b.AddState("IdleToShow")
      .Length(kScrubLength)
      .WithClip(pose(Curve::Linear(-panelWidth, 0), Curve::Linear(0, 1), Curve{{0, 0}, {0.01f, 1}}));
  b.AddState("Opening").Length(kSeconds).WithClip(pose(Eased(-panelWidth, 0), Eased(0, 1), openActive));
  b.AddState("Open").WithClip(pose(Curve::Constant(0), Curve::Constant(1), openActive));
  // The scrim stays active until 0.99 of the clip; switched off any sooner, its fade-out would be
  // cut short.
  b.AddState("Closing").Length(kSeconds).WithClip(pose(Eased(0, -panelWidth), Eased(1, 0), Curve{{0, 1}, {0.99f, 1}, {1, 0}}));
  // Requiring "swiping" to be false keeps the timed motion from starting while a drag is under
  // way.
  b.AddTransition("Closed", "Opening").IfBool("navigation", true).IfBool("swiping", false);
  // Leaves on time alone, once the clip has run through. If "navigation" turns false during
  // "Opening", the drawer still reaches "Open" first and closes from there.
  b.AddTransition("Opening", "Open").ExitTime(1);
  b.AddTransition("Open", "Closing").IfBool("navigation", false).IfBool("swiping", false);
  b.AddTransition("Closing", "Closed").ExitTime(1);
  // After a drag the panel settles from where the finger left it.
  b.AddTransition("IdleToShow", "Open").IfBool("swiping", false).IfBool("navigation", true).Duration(0.2f);
  b.AddTransition("IdleToShow", "Closed").IfBool("swiping", false).IfBool("navigation", false).Duration(0.2f);
  return b.Build();
}

std::shared_ptr<const anim::Controller> DrawerButton() {
  Clip bar;
  // Each clip starts at the angle where the other ends, 0 or -90, so playing them in turn makes no
  // jump.
  bar.Set(Property::Rotation, Eased(0, -90), "Icon");
  Clip back;
  back.Set(Property::Rotation, Eased(-90, 0), "Icon");
  ControllerBuilder b;
  b.AddState("Bar_Back").Length(kSeconds).WithClip(back);
  b.AddState("Bar").Length(kSeconds).WithClip(bar);
  return b.Build();
}

// `rotations` and `angles` are matched by index, and each name yields four states: the plain name
// and three with a prefix. The fixed "Photo..." states cover the card being dragged or thrown, the
// named ones its place in the stack.
std::shared_ptr<const anim::Controller> Card(const std::vector<std::string>& rotations, const std::vector<float>& angles, float travel) {
  const Pose front{};
  const Pose offRight{travel, -20, 0.95f, 18};
  const Pose offLeft{-travel, -20, 0.95f, -18};
  const Pose behindStack{0, 26, 0.8f, 0};
  auto stacked = [](float angle) { return Pose{0, 14, 0.92f, angle}; };
  // A card on show keeps 35% of its stacked tilt: one stacked at 10 degrees comes to rest at 3.5.
  auto shown = [](float angle) { return Pose{0, 0, 1, angle * 0.35f}; };

  ControllerBuilder b;
  b.AddTrigger("PhotoForward");
  b.AddTrigger("PhotoBackward");
  b.AddState("PhotoBackward2").Length(kSeconds).WithClip(Still(front));
  b.AddState("PhotoForward1").Length(kScrubLength).WithClip(Linear(front, offRight));
  b.AddState("PhotoForward1Cancel").Length(kSeconds).WithClip(Between(offRight, front));
  b.AddState("PhotoForward2").Length(kSeconds).WithClip(Still(offRight));
  b.AddState("PhotoBackward1").Length(kScrubLength).WithClip(Linear(offLeft, front));
  b.AddState("PhotoBackward1Cancel").Length(kSeconds).WithClip(Between(front, offLeft));
  // The trigger ends the drag: the card blends in 0.2 seconds from wherever the finger left it to
  // the resting pose of the second state.
  b.AddTransition("PhotoForward1", "PhotoForward2").IfTrigger("PhotoForward").Duration(0.2f);
  b.AddTransition("PhotoBackward1", "PhotoBackward2").IfTrigger("PhotoBackward").Duration(0.2f);
  for (std::size_t i = 0; i < rotations.size(); ++i) {
    // A name without a matching angle gets an upright card instead of a read past the end of
    // `angles`.
    const float angle = i < angles.size() ? angles[i] : 0;
    const std::string& r = rotations[i];
    b.AddState(r).Length(kSeconds).WithClip(Between(stacked(angle), shown(angle)));
    b.AddState("PhotoLastItem_" + r).Length(kSeconds).WithClip(Between(behindStack, stacked(angle)));
    b.AddState("PhotoLastItemInvert_" + r).Length(kSeconds).WithClip(Between(stacked(angle), behindStack));
    b.AddState("Invert_" + r).Length(kSeconds).WithClip(Between(front, stacked(angle)));
  }
  return b.Build();
}

std::shared_ptr<const anim::Controller> Banner(float height) {
  Clip in;
  // Starts one banner height away and ends at 0, its laid-out place. There is no state for
  // leaving, so hiding the banner is up to its owner.
  in.Set(Property::OffsetY, Eased(height, 0));
  ControllerBuilder b;
  b.AddState("SlideIn").Length(kSeconds).WithClip(in);
  return b.Build();
}

}  // namespace vitrina::animations
