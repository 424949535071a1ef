#pragma once

#include "navigation/CustomScrollRect.h"

namespace vitrina {

class HeaderScrollHandler;

// The vertical list under a collapsing header. Within one drag, each movement goes either to the
// header or to the list, as HeaderScrollHandler::MinSize decides afresh for every event: the
// header collapses before the list scrolls up, and the list returns to its top before the header
// expands. A movement handed to a header that is not following the drag yet reaches it as a drag
// begin, from which it follows, and then as a drag move, so that the movement itself is not lost;
// a drag that ends while the header is not following ends as the list's own. Drags across its
// axis go to the element around it, as for CustomScrollRect.
// Without a header the list behaves as a CustomScrollRect. UI thread only.
class HeaderScrollableScrollRect : public CustomScrollRect {
 public:
  // Found by the creation step among the children of this list's parent element.
  HeaderScrollHandler* headerScrollHandler = nullptr;
  // The list's own scrolling has begun in the current drag.
  bool inited = false;

  void OnBeginDrag(ui::PointerEvent& event) override;
  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;

 protected:
  void Awake() override;

 private:
  // True when the list, not the header, takes a vertical movement of `deltaY`.
  bool ListTakes(float deltaY) const;
};

}  // namespace vitrina
