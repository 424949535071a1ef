#pragma once

#include "browse/VideoPlayerArea.h"
#include "catalogue/store/Video.h"
#include "navigation/SubActivity.h"
#include "platform/ui/Text.h"

namespace vitrina::testing {

// A player area for the main menu's tests: one page that shows only the chosen video's title, so
// that opening a video, the drawer button's back icon and the back chain work end to end without
// the player. UI thread only.
class EmptyPlayerArea : public SubActivity, public VideoPlayerArea {
 public:
  // Set by the test screen: the page's title label.
  ui::Text* title = nullptr;

  // The title label shows the video's title.
  void SetVideo(const Video& v) override {
    if (title != nullptr) title->SetText(v.Title);
  }
};

}  // namespace vitrina::testing
