#pragma once

namespace vitrina {

struct Video;

// The player area as the main menu reaches it: it takes the video to play before the main menu
// pushes it (area 1 of the navigation activity). Implemented by a component of that area.
// UI thread only.
class VideoPlayerArea {
 public:
  virtual ~VideoPlayerArea() = default;

  // The area among the live runtime's loaded components (inactive elements included), looked up
  // at each call. Null when the screen has none.
  static VideoPlayerArea* Find();

  // Loads `v` into the area. Called before the area is pushed.
  virtual void SetVideo(const Video& v) = 0;
};

}  // namespace vitrina
