#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

// Keeps its element as high as the canvas its camera draws (and as wide, with `fillWidth`), from
// its parent's origin, as the screen turns: for the children of an element that has no size of
// its own (so that it is no target of taps) but must cover the screen. Checked at every frame's
// update; without a camera nothing changes. UI thread only.
class FitToCanvas : public engine::Component {
 public:
  bool fillWidth = true;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Fit();
};

}  // namespace vitrina
