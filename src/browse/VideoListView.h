#pragma once

#include "platform/ui/RecyclingListView.h"

namespace vitrina {

namespace engine {
class Element;
}

// The main menu's recycling list view: it scrolls the drags along its own axis and passes a drag
// that starts across it, whole, to the element around it, so that a sideways swipe over the list
// reaches the navigation activity and its drawer. UI thread only.
class VideoListView : public ui::RecyclingListView {
 public:
  void OnBeginDrag(ui::PointerEvent& event) override;
  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;

 private:
  // The element the current drag is passed on to; null while the list scrolls it.
  engine::Element* passedTo_ = nullptr;
};

}  // namespace vitrina
