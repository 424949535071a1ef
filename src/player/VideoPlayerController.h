#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Tasks.h"
#include "player/VideoState.h"

namespace vitrina {

namespace anim {
class Animator;
class ControllerBuilder;
}
namespace engine {
class Element;
}
namespace media {
class VideoPlayer;
}
namespace ui {
class Picture;
class Slider;
class Text;
}  // namespace ui

// The player area's controller: loads an address into the video player on the same element,
// keeps the playback state in the "state" parameter of the animation state machine on that
// element (the only record of it, values of VideoState), refreshes the elapsed-time label and the
// time bar once a second while playing, turns a drag of the bar into a seek, and switches between
// portrait and landscape full screen. Which controls show in which state is the state machine's
// business; no transition is refused. UI thread only.
//
// A catalogue video (one given with its id) is also remembered in the runtime's WatchPositions,
// when there is one: its position is saved on Pause (leaving the screen pauses), at the end,
// every kSaveSeconds while it plays, before another address loads, and by SavePosition, once it
// has played since it was loaded. Loaded again while in progress, it starts at the saved position
// once ready: the bar and the elapsed-time label show that position at once, and the resume
// banner shows for kResumeBannerSeconds.
class VideoPlayerController : public engine::Component {
 public:
  // The parameters of the state machine beside the controller: the playback state (an int, a
  // VideoState), the full-screen flag (a bool, also on parentAnimator), a trigger that shows the
  // controls and a bool that keeps them shown.
  static constexpr const char* kStateParameter = "state";
  static constexpr const char* kFullscreenParameter = "fullscreen";
  static constexpr const char* kShowControlsParameter = "showControls";
  static constexpr const char* kForceShowControlsParameter = "forceShowControls";
  // Adds the four parameters to a state machine being built for a player area.
  static void AddParameters(anim::ControllerBuilder& builder);

  // Set by the screen construction. parentAnimator (optional) also receives "fullscreen", so the
  // rest of the screen can rearrange itself; bar's value-changed event is bound to
  // OnTimeBarChanged there.
  anim::Animator* parentAnimator = nullptr;
  ui::Text* initTime = nullptr;
  ui::Text* finalTime = nullptr;
  ui::Picture* backgroundBar = nullptr;
  ui::Slider* bar = nullptr;
  // Set by the screen construction (either may be null): the banner shown for a while after a
  // resume, with the StartOverButton bound to StartOver, and its label.
  engine::Element* resumeBanner = nullptr;
  ui::Text* resumeText = nullptr;

  static constexpr double kSaveSeconds = 10;
  static constexpr double kResumeBannerSeconds = 5;

  // "MM:SS" for `t` milliseconds, each at least two digits; minutes are not wrapped into hours.
  static std::string TimeToString(int t);

  // Loads `url` ("state" Loading, elapsed time 00:00, bar at 0); playback waits for Play.
  // `videoId` is the catalogue video's id, whose position is remembered; a negative one (a live
  // channel, an address of no catalogue video) is not. The video playing until then has its
  // position saved first.
  void SetVideo(const std::string& url, std::int32_t videoId = -1);

  // Controls.
  void Play();
  void Pause();
  void Replay();
  // Control (StartOverButton): a resumed video goes back to its start, the bar and the
  // elapsed-time label with it, and the resume banner hides.
  void StartOver();
  // Loads the last address again; "state" moves on only when the player reports ready or error.
  void Retry();
  void Cast();
  void ToggleFullscreen() { SetFullScreen(!FullScreen()); }
  void ShowControls();
  void ForceShowControls(bool b);
  void OnTimeBarChanged(float value);
  // Saves the position of the catalogue video loaded now, if it has played since it was loaded
  // and the player has not been stopped since. The app's shutdown path calls it before the
  // screen goes, since the player stops as it is disabled.
  void SavePosition();

  // The "fullscreen" parameter. Setting it also sets it on parentAnimator, turns the screen to
  // landscape left (on) or portrait (off), and has the player refit its picture one second later.
  bool FullScreen() const;
  void SetFullScreen(bool value);

  VideoState state() const;
  const std::string& currentUrl() const { return currentUrl_; }
  int videoTime() const { return videoTime_; }
  float currentSeekPercent() const { return currentSeekPercent_; }
  media::VideoPlayer* videoPlayer() const { return videoPlayer_; }
  anim::Animator* animator() const { return animator_; }

 protected:
  // Finds the video player and the state machine on this element, switches auto start off and
  // subscribes to the player's events.
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnVideoReady();
  void OnVideoEnded();
  void OnVideoError(int errorCode, int errorCodeExtra);
  void SetState(VideoState state);
  engine::Wait RefreshTime(bool& waited);
  void UpdateCurrentTime();
  void ShowTimeBar(bool shown);
  // The remembered position: resumed at ready, saved by the moments above.
  void ResumeAtReady();
  engine::Wait SaveWhilePlaying(bool& waited);
  void ShowPosition(int position);
  void ShowResumeBanner(bool shown);

  media::VideoPlayer* videoPlayer_ = nullptr;
  anim::Animator* animator_ = nullptr;
  std::string currentUrl_;
  int videoTime_ = 0;
  float currentSeekPercent_ = 0;
  engine::TaskId rutinaTiempo_ = 0;
  std::int32_t videoId_ = -1;
  bool ready_ = false;  // the current address has been ready since it was loaded
  bool keep_ = false;   // ... and has played (or started over) since: its position is the user's
  engine::TaskId saveTask_ = 0;
  engine::TaskId bannerTask_ = 0;
};

}  // namespace vitrina
