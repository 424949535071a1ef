#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

// Keeps its element along the top of its parent, as wide as the parent and as high as the most
// whole rows of `rowHeight` that fit in the parent's height (the parent's whole height when not
// one row fits), whatever the parent's size becomes: a list of such rows masked by it shows no row
// cut by its bottom edge while it rests at its top. Set by the screen construction; with a
// `rowHeight` of 0 or less it leaves the element as it is. UI thread only.
class WholeRows : public engine::Component {
 public:
  float rowHeight = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Fit();
};

}  // namespace vitrina
