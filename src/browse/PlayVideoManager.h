#pragma once

#include "browse/VideoPlayerArea.h"
#include "navigation/SubActivity.h"
#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

namespace ui {
class Text;
}

class RelatedESDelegate;
class VideoPlayerController;

// The player screen, area 1 of the navigation activity: one long-lived page holding the player
// and the list of related videos. Showing another video replaces the player's address and the
// list, never the screen. UI thread only.
class PlayVideoManager : public SubActivity, public VideoPlayerArea {
 public:
  // Set by the screen construction: the player area's controller and the related list's source.
  VideoPlayerController* vController = nullptr;
  RelatedESDelegate* resDelegate = nullptr;
  // Set by the screen construction (may be null): the label that shows the video's title, and the
  // badge shown while the video is a live channel.
  ui::Text* title = nullptr;
  engine::Element* liveBadge = nullptr;

  // The one PlayVideoManager of the loaded screen, found on first use (inactive elements included)
  // and cached until it is destroyed. Null when there is none.
  static PlayVideoManager* Instance();

  // The player loads v's address (state Loading, playback waits for Play; a catalogue video
  // resumes where it was left, see VideoPlayerController), the title label shows v's title, the
  // live badge shows for a live channel (a negative Id) only, and the related list is rebuilt for
  // v, at its top. Called by the main menu before it pushes this area, and by a tapped
  // related video, which plays in place with no navigation.
  void SetVideo(const Video& v) override;
  // In full screen: back to portrait, nothing else. Otherwise the SubActivity back (leaves).
  void Back() override;
  // Leaving the screen: the player pauses (the screen sleeps as the system says again) and stops,
  // freeing its decoder; then the SubActivity pop.
  void Pop() override;

 private:
  static engine::SingleInstance<PlayVideoManager> cached_;
};

}  // namespace vitrina
