#pragma once

#include <memory>

#include "platform/engine/Event.h"
#include "platform/ui/ListCell.h"

namespace vitrina {

namespace ui {
class Text;
}

class ImageURL;
class WatchProgress;
struct Video;

// One video cell, title and thumbnail: the cells of the video list and the cards of the carousels
// (the main screen's and the live panel's). What a tap does is the screen's: it subscribes to
// onTap. UI thread only.
class VideoCell : public ui::ListCell {
 public:
  // Set by the screen construction: the title label and the thumbnail's binder (either may be null).
  ui::Text* titulo = nullptr;
  ImageURL* imagen = nullptr;
  // Set by the screen construction (may be null): the bar of how far the video was watched,
  // which follows the video of each SetData that changes it.
  WatchProgress* progreso = nullptr;

  // The video shown, null before the first SetData. Shared with the list that holds it, so the same
  // object is recognised when the cell is given it again.
  const std::shared_ptr<const Video>& video() const { return video_; }

  // Shows `video`: nothing when it is the object already shown; otherwise the title and the
  // thumbnail (as an icon) follow it, the thumbnail bound anew only for another address. A null
  // video is ignored.
  virtual void SetData(std::shared_ptr<const Video> video);
  // The cell's tap: onTap with the video shown, then sound 0. Nothing before SetData.
  virtual void _ONCLICK();

  // Raised by a tap, with the video shown; bound by the screen construction.
  engine::Event<const Video&> onTap;

 private:
  std::shared_ptr<const Video> video_;
};

}  // namespace vitrina
