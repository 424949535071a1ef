#pragma once

#include "platform/engine/Component.h"

namespace vitrina::engine {
class Element;
}

namespace vitrina::ui {

class ScrollView;

// Tells that a vertical scroll view holds more than it shows, and where it stands: every frame
// `thumb`, a child of the view's element anchored to its top, is made as high as the view's share
// of the content (at least `minLength` units) and moved down the view's height as the content
// scrolls down, its left and right edges kept; it is hidden while the content fits the view. Both
// are the screen construction's; with either missing it does nothing. UI thread only.
class ScrollIndicator : public engine::Component {
 public:
  ScrollView* view = nullptr;
  engine::Element* thumb = nullptr;
  float minLength = 24;

 protected:
  void Update() override;
};

}  // namespace vitrina::ui
