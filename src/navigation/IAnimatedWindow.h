#pragma once

namespace vitrina {

// A screen element's component told when its show or hide animation has finished: Pushed when
// the element has finished appearing, Poped when it has finished disappearing. Called by
// AnimatedWindowAnimState from the animation phase of the frame, on the UI thread.
class IAnimatedWindow {
 public:
  virtual ~IAnimatedWindow() = default;
  virtual void Pushed() = 0;
  virtual void Poped() = 0;
};

}  // namespace vitrina
