#pragma once

namespace vitrina {

namespace engine {
class Screen;
}

// The feedback banners on their own root "Feedback", drawn above every other and never taking a
// tap: the good banner "Good" and the bad one "Bad" along the top of the screen, with their text
// labels `FeedbackGood` and `FeedbackBad`. At rest both are inactive above the screen's top edge;
// a message slides its banner down, holds it and slides it back up.
void BuildFeedbackBanners(engine::Screen& screen);

}  // namespace vitrina
