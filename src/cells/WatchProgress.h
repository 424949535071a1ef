#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vitrina {

namespace engine {
class Element;
}

class WatchPositions;

// The thin bar along a video cell's edge that says how far its video was watched: shown only while
// the video is in progress (see WatchPositions), its fill as wide as the share watched. It follows
// the runtime's WatchPositions while enabled; with none, it never shows. UI thread only.
class WatchProgress : public engine::Component {
 public:
  // Set by the screen construction: the bar, shown or hidden as a whole, and its fill, a child
  // stretched over it from its left edge.
  engine::Element* track = nullptr;
  engine::Element* fill = nullptr;

  // Shows the progress of video `videoId` (a negative id: none).
  void Show(std::int32_t videoId);
  std::int32_t videoId() const { return video_id_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();

  WatchPositions* positions_ = nullptr;
  std::int32_t video_id_ = -1;
};

}  // namespace vitrina
