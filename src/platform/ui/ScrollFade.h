#pragma once

#include "platform/engine/Component.h"

namespace vitrina::engine {
class Element;
}

namespace vitrina::ui {

class ScrollView;

// Tells that a scroll view's content goes on past its edges: every frame it sets the opacity of
// `top` by how much content lies hidden above the view, of `bottom` by how much lies hidden below
// it, and of `left` and `right` likewise, from 0 (nothing hidden, or the content pulled past that
// end) to 1 at `fullAt` units or more, so an edge fade shows only where the content continues and
// thins out as its end comes into view. The elements (any may be null) are the screen
// construction's: drawn over the view's edges, taking no taps. With no view or no content all are
// transparent.
// UI thread only.
class ScrollFade : public engine::Component {
 public:
  ScrollView* view = nullptr;
  engine::Element* top = nullptr;
  engine::Element* bottom = nullptr;
  engine::Element* left = nullptr;
  engine::Element* right = nullptr;
  // Units of hidden content, in the view's units, at which a fade is fully opaque; above 0.
  float fullAt = 16;

 protected:
  void Update() override;
};

}  // namespace vitrina::ui
