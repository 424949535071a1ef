#pragma once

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
// Drags move the content with the pointer along the enabled axes, clamped at the ends, from the
// first move after the drag begins; there is no inertia. The three drag handlers are virtual so a
// derived view can pass drags on; calling the base handler is "the view's own scrolling".
// onValueChanged is raised with the normalised position whenever it changes. Put a RectMask on the
// element to keep scrolled-out content from taking taps. UI thread only.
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

  // True between the view's own drag begin and drag end.
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 protected:
  void OnDisable() override;

 private:
  // How far the content can move along each axis, in the viewport's units (0 where it fits).
  engine::Vec2 Range() const;
  void MoveContentTo(engine::Vec2 position);
  bool ContentUsable() const;

  engine::Element* content_ = nullptr;
  std::weak_ptr<void> contentLife_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
};

}  // namespace vitrina::ui
