#pragma once

#include "browse/VideoPlayerArea.h"
#include "navigation/SubActivity.h"

namespace vitrina {

namespace ui {
class Text;
}

// The player area until the player exists: one page that shows only the chosen video's title, so
// that opening a video, the drawer button's back icon and the back chain work end to end.
// UI thread only.
class EmptyPlayerArea : public SubActivity, public VideoPlayerArea {
 public:
  // Set by the screen construction: the page's title label.
  ui::Text* title = nullptr;

  // The title label shows the video's title.
  void SetVideo(const Video& v) override;
};

}  // namespace vitrina
