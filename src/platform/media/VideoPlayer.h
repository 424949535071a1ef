#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/media/GlFunctions.h"
#include "platform/media/StallWatch.h"

struct mpv_event;

namespace vitrina::ui {
class Picture;
}

namespace vitrina::media {

class MpvHandle;
class MpvRenderContext;
class VideoFramebuffer;

// The platform's video player, on libmpv: HLS (live and on demand) and progressive HTTP or local
// files, as mpv plays them.
//
// Drawing: with the runtime's media::GlContext service, mpv's render API draws each new frame
// into a texture of that context (VideoFramebuffer) sized to this element's rectangle in screen pixels, the
// video letterboxed inside; the picture set with SetPicture shows it. A frame is rendered only
// when mpv says one is due (its callback wakes the frame loop), in the frame loop's animation
// phase, and marks the texture changed, so the renderer draws the video's area again at the
// video's rate and a paused video costs nothing per frame. Without a GL context the video is decoded and not drawn (logged once).
// Sound goes to mpv's own output, or nowhere when the runtime's AudioBackend is silent or absent.
//
// The end keeps the address loaded, paused at its last frame: a seek after it (back to 0, or
// anywhere else) plays from there.
//
// A stall is an error too: while an address loads, or plays unpaused, a span of stallTimeout()
// seconds in which mpv's demuxer reads no new bytes and the position does not move stops the
// address (logged) and raises error with MPV_ERROR_LOADING_FAILED.
//
// Events (ready, ended, error) and the position and duration reach the UI thread only through
// the frame loop: mpv's callbacks just post there, and every call made here is one of libmpv's
// asynchronous ones. Events of an address replaced by a later Load, or of a stopped one, are
// dropped. UI thread only.
class VideoPlayer : public engine::Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // The address finished loading; duration() and seekable() hold what mpv then reported.
  engine::Event<> ready;
  // Playback reached the end of the address, which stays loaded (paused at its end).
  engine::Event<> ended;
  // The address could not be played: mpv's error code (negative) and its end-of-file reason.
  engine::Event<int, int> error;

  // When off, a loaded address waits paused for Play. On at start.
  bool autoStart() const { return auto_start_; }
  void SetAutoStart(bool on) { auto_start_ = on; }
  // Whole seconds; StallWatch::kDefaultTimeoutSeconds until set. Values of 0 or less are ignored.
  double stallTimeout() const { return stall_.timeout(); }
  void SetStallTimeout(double seconds) { stall_.SetTimeout(seconds); }

  // Stops what plays (freeing its decoder) and loads `url`; ready or error follows.
  // Without a core (it could not be made, logged) nothing happens. An address that the runtime's
  // MediaAddress service refuses (http and https alone without one) never reaches mpv: it is
  // logged with the reason and error follows.
  void Load(const std::string& url);
  void Play();
  void Pause();
  // Seeks to `milliseconds` from the start, exactly; position() reads the target until mpv has
  // reached it. After the end it leaves the end: a later Play plays on from the target.
  void Seek(int milliseconds);
  // Stops playback and frees its decoder; the events of the stopped address are dropped.
  void Stop();

  // Whole milliseconds; 0 before anything plays. duration() is 0 when the address has none
  // (a live playlist).
  int position() const { return position_ms_; }
  int duration() const { return duration_ms_; }
  bool paused() const { return paused_; }
  // Whether mpv can seek in the address, as it said when the address became ready (a live
  // playlist, for one, is not).
  bool seekable() const { return seekable_; }
  // Nothing is loaded: before the first Load, and from Stop (or disabling) to the next Load.
  bool stopped() const { return stopped_; }
  // A Seek is under way: from Seek until mpv restarts playback at its target.
  bool seeking() const { return seeking_; }
  // Display size of the video (0 × 0 before one is known).
  int videoWidth() const { return video_width_; }
  int videoHeight() const { return video_height_; }

  // Fits the picture to this element's current screen rectangle (after a rotation), drawing the
  // current frame again at the new size.
  void Refit();
  // The picture widget that shows the frames; it receives the texture at every refit.
  void SetPicture(ui::Picture* picture);

  // The frame texture, for drawing and reading back; null before the first frame.
  const VideoFramebuffer* framebuffer() const { return framebuffer_.get(); }
  // How many frames have been rendered, and how many seeks asked for, since the component was made.
  long long renderCount() const { return render_count_; }
  long long seekCount() const { return seek_count_; }
  // Frames rendered since the video output was set up for the current address (mpv's first video
  // reconfiguration after it loaded); 0 before that.
  long long framesOfCurrentAddress() const { return restarted_ ? render_count_ - renders_at_restart_ : 0; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Wakeups;

  void MakeCore();
  void Release();
  void DrainEvents();
  void HandleEvent(const mpv_event& event);
  // Whether mpv's events are about the address of the last Load, still playing.
  bool Current() const { return !awaiting_entry_ && !stopped_ && current_entry_ == expected_entry_; }
  void RenderIfDue();
  // The area's size in screen pixels; false (and the video's size) when the area has none.
  bool TargetSize(int& width, int& height) const;
  void Command(std::initializer_list<const char*> args, std::uint64_t reply = 0);
  // Load's end for a refused address.
  void Refuse(const std::string& url, const std::string& reason);
  // The two answers ready waits for: the duration and whether mpv can seek.
  void OnReadyPart();
  void OnEnd();
  void OnStall();

  std::shared_ptr<Wakeups> wakeups_;
  std::unique_ptr<MpvHandle> core_;
  std::unique_ptr<MpvRenderContext> render_;
  GlFunctions gl_;
  std::unique_ptr<VideoFramebuffer> framebuffer_;
  engine::WeakRef<ui::Picture> picture_;
  std::uint64_t draw_system_ = 0;

  StallWatch stall_{*this, [this] { OnStall(); }};
  std::string url_;  // the address of the last Load
  bool auto_start_ = true;
  bool paused_ = true;
  bool stopped_ = true;
  bool seeking_ = false;
  bool refit_ = true;  // the frame size is taken again from the area at the next render
  bool redraw_ = false;  // the current frame is rendered at the next frame even if mpv has no new one
  int fit_width_ = 0;
  int fit_height_ = 0;
  bool fit_to_area_ = false;
  std::uint64_t load_serial_ = 0;
  bool awaiting_entry_ = false;     // the last loadfile has not told its playlist entry yet
  std::int64_t expected_entry_ = -1;  // mpv's playlist entry of the last Load
  std::int64_t current_entry_ = -2;   // the entry mpv started last
  int position_ms_ = 0;
  int duration_ms_ = 0;
  int video_width_ = 0;
  int video_height_ = 0;
  long long render_count_ = 0;
  long long seek_count_ = 0;
  bool loaded_ = false;
  bool ready_ = false;       // ready was raised for the last Load
  int ready_parts_ = 0;      // answers ready still waits for
  bool seekable_ = false;
  bool ended_ = false;       // at the end of the address (mpv's eof-reached), ended raised
  double time_pos_ = -1;     // mpv's last time-pos, to tell a moving position
  bool restarted_ = false;
  long long renders_at_restart_ = 0;
};

}  // namespace vitrina::media
