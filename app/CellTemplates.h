#pragma once

#include <string>

#include "ScreenParts.h"

namespace vitrina {

namespace engine {
class Element;
}

class PhotoViewManager;
class RubricButton;

namespace templates {

// The height of a rubric row of the drawer.
inline constexpr float kDrawerRubricHeight = 44;

// A video cell of the list: thumbnail at the left, title beside it; tapping it opens the video.
ui::ListCell& VideoCellOf(engine::Element& cell);
// A cell of the player's related list, laid out as VideoCellOf's without its separator; a tap plays
// the video in place.
ui::ListCell& RelatedCellOf(engine::Element& cell);
// A photo carousel on `element`: its six cards "Card N", centred, each with its state machine, and
// under them its position "N / M" (element "CarouselPosition").
PhotoViewManager& Carousel(engine::Element& element);
// A rubric button of the bar (`drawer` false) or of the drawer's list. A bar button's label is cut
// with "…" where the button is too narrow for it. A drawer row has a "Mark" child, hidden, that
// DrawerMark shows on the current rubric's row.
RubricButton& RubricButtonOf(engine::Element& parent, bool drawer);
// The width a bar button of RubricButtonOf needs to show its label whole, measured with the
// renderer's font; 0 without one.
float RubricButtonWidth(const RubricButton& button);

}  // namespace templates
}  // namespace vitrina
