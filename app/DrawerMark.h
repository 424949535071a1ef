#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

class RubricSelector;
class ScrollerController;

// Marks the drawer's row of the video list's current rubric, however it was chosen (the bar, the
// drawer, a refresh): every frame the "Mark" child of that row is shown and every other row's is
// hidden. Set by the screen construction; does nothing while either is missing. UI thread only.
class DrawerMark : public engine::Component {
 public:
  RubricSelector* selector = nullptr;
  ScrollerController* scroller = nullptr;

 protected:
  void Update() override;
};

}  // namespace vitrina
