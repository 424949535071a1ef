#pragma once

#include <algorithm>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"

namespace vitrina::ui {

// A scroll view: its element is the viewport and `content`, a child element larger than it,
// moves inside it. The content's rectangle position is what scrolling changes; it stays between
// the two ends along each axis: horizontally from its left edge on the viewport's left edge
// (normalised 0) to its right edge on the viewport's right edge (1), vertically from its bottom
// edge on the viewport's bottom edge (0) to its top edge on the viewport's top edge (1, the top of
// a list). Along an axis where the content fits, it rests at the left or the top and reads 0
// horizontally and 1 vertically.
//
// Drags move the content with the pointer along the enabled axes, from the first move after the
// drag begins. Two options, both off by default, make it behave like a phone's lists:
//  - inertia: after the release the content keeps the drag's velocity and slows down, keeping
//    `decelerationRate` of its speed per second, until it stops (below kRestSpeed);
//  - elastic: at the ends the content follows the finger with a growing resistance instead of
//    stopping, and when released beyond an end (or carried there by inertia) it springs back,
//    coming to rest exactly on the end within about `elasticity` seconds and a few more frames.
// Without elastic the content is clamped at the ends, and inertia stops there. With a `snapStep`
// above 0 and no inertia, content released between the ends springs on,
// like the spring back, to the nearest position a whole number of steps from the start end (the
// top, or the left), or to the far end where that is nearer: a list of rows that high then never
// rests with a row cut by the viewport's far edge, unless the viewport is not a whole number of
// rows high, where the far end is the exception. Setting a position
// from code stops any movement. The three drag handlers are virtual so a derived view can pass
// drags on; calling the base handler is "the view's own scrolling". onValueChanged is raised with
// the normalised position (clamped to 0..1) whenever it changes. Put a RectMask on the element to
// keep scrolled-out content from taking taps. UI thread only.
class ScrollView : public engine::Component, public IDragBeginHandler, public IDragHandler, public IDragEndHandler {
 public:
  engine::Event<engine::Vec2> onValueChanged;

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool enabled) { horizontal_ = enabled; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool enabled) { vertical_ = enabled; }

  // The content, or null when none is set or it has been destroyed.
  engine::Element* content() const { return ContentUsable() ? content_ : nullptr; }
  // `content` must be a child of this view's element (or null).
  void SetContent(engine::Element* content);

  engine::Vec2 normalizedPosition() const;
  // Clamped to 0..1 on each axis.
  void SetNormalizedPosition(engine::Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);

  // Speed, in the view's units per second, under which inertia stops.
  static constexpr float kRestSpeed = 1;

  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  // The fraction of its speed the content keeps after one second of inertia, in 0..1.
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate);
  bool elastic() const { return elastic_; }
  void SetElastic(bool on) { elastic_ = on; }
  // Seconds the spring back from beyond an end takes, roughly; values of 0 or less are ignored.
  float elasticity() const { return elasticity_; }
  void SetElasticity(float seconds);

  // Units of content between the positions it comes to rest on; 0 (the default) rests anywhere.
  float snapStep() const { return snapStep_; }
  void SetSnapStep(float units) { snapStep_ = std::max(0.0f, units); }

  // The content's velocity in the view's units per second (0 while it rests).
  engine::Vec2 velocity() const { return velocity_; }
  // Stops inertia and a spring back where the content is.
  void StopMovement() { velocity_ = {}; }
  // True while the content is dragged, slides on by inertia or springs back.
  bool moving() const;

  // True between the view's own drag begin and drag end.
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 protected:
  void OnDisable() override;
  void Update() override;
  // Called after every change of the content's position (also beyond the ends).
  virtual void OnContentMoved() {}
  // How far the content can move along each axis, in the viewport's units (0 where it fits).
  engine::Vec2 Range() const;
  // Moves the content's rectangle to `position` (clamped to the ends unless `free`), raising the
  // change events. Stops nothing.
  void MoveContentTo(engine::Vec2 position, bool free = false);

 private:
  // The content positions at the two ends of each axis (equal where the content fits).
  engine::Vec2 MinPosition() const;
  engine::Vec2 MaxPosition() const;
  bool ContentUsable() const;

  engine::Element* content_ = nullptr;
  std::weak_ptr<void> contentLife_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
  bool inertia_ = false;
  bool elastic_ = false;
  float decelerationRate_ = 0.135f;
  float elasticity_ = 0.1f;
  float snapStep_ = 0;
  engine::Vec2 velocity_;
  engine::Vec2 dragPosition_;  // where the finger would have put the content, ends ignored
  engine::Vec2 lastPosition_;  // the content's position at the previous frame, for the velocity
};

}  // namespace vitrina::ui
