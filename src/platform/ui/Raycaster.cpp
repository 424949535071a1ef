/*
 * Hit testing walks the element tree depth first, taking the last root and last child first, so
 * the first hit found is the topmost and ends the search. The point is converted to canvas
 * coordinates once per root and used unchanged for that root's whole subtree.
 */
#include "platform/ui/Raycaster.h"

#include "platform/engine/Screen.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"

namespace vitrina::ui {

namespace {

engine::Element* Topmost(engine::Element& e, engine::Vec2 point) {
  if (!e.activeSelf() || e.IsDestroyed() || e.opacity() <= 0) return nullptr;
  if (const CanvasGroup* group = e.GetEnabledComponent<const CanvasGroup>(); group && !group->blocksRaycasts()) return nullptr;
  if (e.GetEnabledComponent<const RectMask>() != nullptr && !e.ContainsCanvasPoint(point)) return nullptr;
  for (std::size_t i = e.childCount(); i-- > 0;) {
    if (engine::Element* hit = Topmost(e.child(i), point)) return hit;
  }
  // The element itself comes after its children; one without a mask does not limit them, so a
  // child outside its parent's rectangle can still be hit.
  return e.ContainsCanvasPoint(point) ? &e : nullptr;
}

}  // namespace

engine::Element* Raycaster::Raycast(const engine::Screen& screen, engine::Vec2 point) {
  for (std::size_t i = screen.rootCount(); i-- > 0;) {
    engine::Element& root = screen.root(i);
    if (engine::Element* hit = Topmost(root, Camera::ScreenToCanvas(root.GetEnabledComponent<const Camera>(), point))) return hit;
  }
  return nullptr;
}

}  // namespace vitrina::ui
