#pragma once

#include "platform/ui/PointerEvent.h"
#include "platform/ui/ScrollView.h"

namespace vitrina {

namespace engine {
class Element;
}

// A scroll view that keeps only the drags along its own axes and passes the others, whole, to the
// element around it: a drag belongs to it when both axes are enabled, when only the horizontal
// one is and the first movement is at least as wide as it is high, or when only the vertical one
// is and the first movement is higher than it is wide. With no axis enabled no drag belongs to
// it. UI thread only.
class CustomScrollRect : public ui::ScrollView {
 public:
  // The element the current drag is passed on to (delivered to the nearest receiver from it
  // up); null while this view scrolls the drag itself.
  engine::Element* o = nullptr;

  void OnBeginDrag(ui::PointerEvent& event) override;
  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;

 protected:
  // The axis test, on the event's movement.
  bool BelongsHere(const ui::PointerEvent& event) const;
};

}  // namespace vitrina
