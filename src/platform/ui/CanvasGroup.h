#pragma once

#include "platform/engine/Component.h"

namespace vitrina::ui {

// The opacity-and-input group of an element and everything under it. Its alpha is the element's
// opacity (so an animation of Opacity animates it too). Widgets under a group that is not
// interactable do not react; an element whose group does not block raycasts is left out of
// pointer hit tests with its whole subtree. A disabled group has no effect on input. UI thread only.
class CanvasGroup : public engine::Component {
 public:
  float alpha() const;
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

  // False when an enabled group on `element` or one of its ancestors is not interactable.
  static bool AllowsInteraction(const engine::Element& element);

 private:
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace vitrina::ui
