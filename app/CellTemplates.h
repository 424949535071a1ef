#pragma once

#include <string>

#include "ScreenParts.h"

namespace vitrina {

namespace engine {
class Element;
}

class RubricButton;

namespace templates {

// A video cell of the list: thumbnail at the left, title beside it; tapping it opens the video.
ui::ListCell& VideoCellOf(engine::Element& cell);
// A carousel card "Card N" under `parent`, `w` x `h`, centred.
engine::Element& Card(engine::Element& parent, int slot, float w, float h);
// A rubric button of the bar (`drawer` false) or of the drawer's list. A bar button's label is cut
// with "…" where the button is too narrow for it.
RubricButton& RubricButtonOf(engine::Element& parent, bool drawer);
// The width a bar button of RubricButtonOf needs to show its label whole, measured with the
// renderer's font; 0 without one.
float RubricButtonWidth(const RubricButton& button);

}  // namespace templates
}  // namespace vitrina
