#include "platform/media/VideoPlayer.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/GlContext.h"
#include "platform/media/MediaAddress.h"
#include "platform/media/MpvHandle.h"
#include "platform/media/MpvRenderContext.h"
#include "platform/media/VideoFramebuffer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Picture.h"

namespace vitrina::media {

namespace {

// reply_userdata of the observed properties.
enum : std::uint64_t { kTimePos = 1, kDuration, kVideoWidth, kVideoHeight, kEofReached, kCacheSpeed };
// reply_userdata of asynchronous requests: the kind in the top byte, the load's serial below.
constexpr std::uint64_t kLoadReply = 1ull << 56;
constexpr std::uint64_t kDurationReply = 2ull << 56;
constexpr std::uint64_t kSeekableReply = 3ull << 56;

int Milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<int>(std::llround(seconds * 1000.0));
}

}  // namespace

// What mpv's threads touch: they only set a flag or post to the UI thread's queue.
struct VideoPlayer::Wakeups {
  engine::MainThreadQueue* queue = nullptr;
  const engine::LoopWaker* waker = nullptr;
  std::weak_ptr<void> life;
  VideoPlayer* player = nullptr;
  std::atomic<bool> events_posted{false};
  std::atomic<bool> frame_due{false};
  std::mutex mutex;
  bool closed = false;

  static void OnEvents(void* data) {
    auto* self = static_cast<Wakeups*>(data);
    if (self->events_posted.exchange(true)) return;
    std::lock_guard lock(self->mutex);
    if (self->closed) return;
    self->queue->Post([life = self->life, player = self->player] {
      if (!life.expired()) player->DrainEvents();
    });
  }
  static void OnFrame(void* data) {
    auto* self = static_cast<Wakeups*>(data);
    self->frame_due = true;
    self->waker->Wake();
  }
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() { Release(); }

void VideoPlayer::Awake() {
  Component::Awake();
  MakeCore();
}

void VideoPlayer::MakeCore() {
  engine::Runtime& rt = runtime();
  GlContext* gl = rt.Service<GlContext>();
  const bool drawing = gl != nullptr && gl->MakeCurrent() && gl_.Load(*gl);
  if (!drawing) engine::Log::Info("VideoPlayer: no GL context, video is decoded and not drawn");
  const AudioBackend* audio = rt.Service<AudioBackend>();
  const bool sound = audio != nullptr && !audio->silent();

  MpvHandle::Options options = {
      {"vo", drawing ? "libmpv" : "null"},
      {"pause", "yes"},
      {"idle", "yes"},
      // The end keeps the file: a seek after it (a replay) has something to seek in.
      {"keep-open", "yes"},
      {"config", "no"},
      {"load-scripts", "no"},
      {"terminal", "no"},
      {"input-default-bindings", "no"},
      {"ytdl", "no"},
      // Entries of a playlist that came over the network may not name local files.
      {"load-unsafe-playlists", "no"},
      {"gpu-hwdec-interop", "no"},
      {"hwdec", "no"},
      {"audio-display", "no"},
      // Decoding on threads of their own keeps mpv's core free to answer at once: otherwise the
      // duration asked for at file-loaded waits behind the decoding of the first frames.
      {"vd-queue-enable", "yes"},
      {"ad-queue-enable", "yes"},
      // The demuxer's caches sized for a phone, not mpv's desktop defaults (150 MiB ahead, 50 MiB
      // behind): a live channel that plays for minutes then holds steady memory.
      {"demuxer-max-bytes", "8MiB"},
      {"demuxer-max-back-bytes", "2MiB"},
  };
  if (!sound) options.emplace_back("ao", "null");

  wakeups_ = std::make_shared<Wakeups>();
  wakeups_->queue = &rt.mainThread();
  wakeups_->waker = &rt.waker();
  wakeups_->life = LifeToken();
  wakeups_->player = this;
  try {
    core_ = std::make_unique<MpvHandle>(options);
    if (drawing) {
      render_ = std::make_unique<MpvRenderContext>(core_->get(), *gl);
      framebuffer_ = std::make_unique<VideoFramebuffer>(gl_);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("VideoPlayer: ") + e.what());
    render_.reset();
    core_.reset();
    return;
  }
  mpv_handle* core = core_->get();
  mpv_request_log_messages(core, "error");
  mpv_observe_property(core, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(core, kDuration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(core, kVideoWidth, "video-params/dw", MPV_FORMAT_INT64);
  mpv_observe_property(core, kVideoHeight, "video-params/dh", MPV_FORMAT_INT64);
  mpv_observe_property(core, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
  // Bytes a second that the demuxer's cache reads from the network, updated about once a second.
  mpv_observe_property(core, kCacheSpeed, "cache-speed", MPV_FORMAT_INT64);
  mpv_set_wakeup_callback(core, &Wakeups::OnEvents, wakeups_.get());

  if (render_) {
    mpv_render_context_set_update_callback(render_->get(), &Wakeups::OnFrame, wakeups_.get());
    // The first render compiles mpv's shaders; do it now rather than at the first frame.
    if (framebuffer_->Resize(16, 16)) render_->Render(framebuffer_->framebuffer(), 16, 16);
    draw_system_ = rt.AddSystem(engine::FramePhase::Animation, [this] { RenderIfDue(); });
  }
}

void VideoPlayer::OnDisable() {
  Component::OnDisable();
  Stop();
}

void VideoPlayer::OnDestroy() {
  Component::OnDestroy();
  Release();
}

void VideoPlayer::Release() {
  if (draw_system_ != 0) {
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->RemoveSystem(draw_system_);
    draw_system_ = 0;
  }
  if (wakeups_) {
    std::lock_guard lock(wakeups_->mutex);
    wakeups_->closed = true;
  }
  if (core_) mpv_set_wakeup_callback(core_->get(), nullptr, nullptr);
  // The render context goes first, with the GL context current (its destructor makes it so),
  // then the frame texture in that same context, then the core.
  render_.reset();
  framebuffer_.reset();
  core_.reset();
}

void VideoPlayer::Command(std::initializer_list<const char*> args, std::uint64_t reply) {
  std::vector<const char*> argv(args);
  argv.push_back(nullptr);
  const int status = mpv_command_async(core_->get(), reply, argv.data());
  if (status < 0) engine::Log::Error(std::string("VideoPlayer: ") + argv[0] + ": " + mpv_error_string(status));
}

void VideoPlayer::Load(const std::string& url) {
  if (!core_) {
    engine::Log::Error("VideoPlayer: no player to load " + MediaAddress::Printable(url));
    return;
  }
  const MediaAddress* addresses = runtime().Service<MediaAddress>();
  const MediaAddress::Verdict verdict = addresses != nullptr ? addresses->Check(url) : MediaAddress().Check(url);
  url_ = url;
  stopped_ = false;
  seeking_ = false;
  loaded_ = false;
  ready_ = false;
  ended_ = false;
  seekable_ = false;
  time_pos_ = -1;
  restarted_ = false;
  awaiting_entry_ = true;
  ++load_serial_;
  position_ms_ = 0;
  duration_ms_ = 0;
  int pause = auto_start_ ? 0 : 1;
  paused_ = pause != 0;
  if (!verdict.refusal.empty()) {
    stall_.Disarm();
    Refuse(url, verdict.refusal);
    return;
  }
  stall_.Arm();
  mpv_set_property_async(core_->get(), 0, "pause", MPV_FORMAT_FLAG, &pause);
  // What the address opens in turn (segments, keys) may use only the protocols of its own kind.
  char protocol_key[] = "protocol_whitelist";
  char* keys[] = {protocol_key};
  mpv_node value{};
  value.format = MPV_FORMAT_STRING;
  value.u.string = const_cast<char*>(verdict.protocols.c_str());
  mpv_node_list list{1, &value, keys};
  mpv_node options{};
  options.format = MPV_FORMAT_NODE_MAP;
  options.u.list = &list;
  mpv_set_property_async(core_->get(), 0, "demuxer-lavf-o", MPV_FORMAT_NODE, &options);
  Command({"loadfile", verdict.playable.c_str(), "replace"}, kLoadReply | load_serial_);
}

void VideoPlayer::Refuse(const std::string& url, const std::string& reason) {
  engine::Log::Error("VideoPlayer: the address " + MediaAddress::Printable(url) + " is refused: " + reason);
  // What played before stops; the error comes through the frame loop, as mpv's would.
  awaiting_entry_ = false;
  expected_entry_ = -1;
  Command({"stop"});
  runtime().mainThread().Post([life = LifeToken(), player = this, serial = load_serial_] {
    if (life.expired() || player->load_serial_ != serial || player->stopped_) return;
    player->error.Raise(MPV_ERROR_LOADING_FAILED, MPV_END_FILE_REASON_ERROR);
  });
}

void VideoPlayer::Play() {
  if (!core_) return;
  int pause = 0;
  paused_ = false;
  // A load is watched already; a paused stream from now; the end has nothing more to come.
  if (ready_ && !ended_ && !stopped_) stall_.Arm();
  mpv_set_property_async(core_->get(), 0, "pause", MPV_FORMAT_FLAG, &pause);
}

void VideoPlayer::Pause() {
  if (!core_) return;
  int pause = 1;
  paused_ = true;
  // A load goes on being watched: it must end in ready or error, paused or not.
  if (ready_) stall_.Disarm();
  mpv_set_property_async(core_->get(), 0, "pause", MPV_FORMAT_FLAG, &pause);
}

void VideoPlayer::Seek(int milliseconds) {
  if (!core_) return;
  if (milliseconds < 0) milliseconds = 0;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%d.%03d", milliseconds / 1000, milliseconds % 1000);
  position_ms_ = milliseconds;
  seeking_ = true;
  ended_ = false;
  ++seek_count_;
  Command({"seek", seconds, "absolute"});
}

void VideoPlayer::Stop() {
  stall_.Disarm();
  if (!core_ || stopped_) return;
  stopped_ = true;
  seeking_ = false;
  loaded_ = false;
  restarted_ = false;
  position_ms_ = 0;
  Command({"stop"});
}

void VideoPlayer::Refit() { refit_ = true; }

void VideoPlayer::SetPicture(ui::Picture* picture) {
  picture_ = picture;
  if (picture != nullptr && framebuffer_ && framebuffer_->texture()) picture->SetTexture(framebuffer_->texture());
}

void VideoPlayer::DrainEvents() {
  wakeups_->events_posted = false;
  while (core_) {
    const mpv_event* event = mpv_wait_event(core_->get(), 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    HandleEvent(*event);
  }
}

void VideoPlayer::HandleEvent(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
      const auto* message = static_cast<const mpv_event_log_message*>(event.data);
      std::string text = message->text;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      engine::Log::Error(std::string("mpv: ") + message->prefix + ": " + text);
      break;
    }
    case MPV_EVENT_START_FILE:
      current_entry_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
      break;
    case MPV_EVENT_FILE_LOADED:
      if (!Current()) break;
      loaded_ = true;
      // The duration and seekability are asked for now, so ready carries the values mpv has at
      // this point.
      ready_parts_ = 2;
      mpv_get_property_async(core_->get(), kDurationReply | load_serial_, "duration", MPV_FORMAT_DOUBLE);
      mpv_get_property_async(core_->get(), kSeekableReply | load_serial_, "seekable", MPV_FORMAT_FLAG);
      break;
    case MPV_EVENT_GET_PROPERTY_REPLY: {
      if (!Current()) break;
      const auto* property = static_cast<const mpv_event_property*>(event.data);
      if (event.reply_userdata == (kDurationReply | load_serial_)) {
        duration_ms_ = event.error >= 0 && property->format == MPV_FORMAT_DOUBLE
                           ? Milliseconds(*static_cast<const double*>(property->data))
                           : 0;
        OnReadyPart();
      } else if (event.reply_userdata == (kSeekableReply | load_serial_)) {
        seekable_ = event.error >= 0 && property->format == MPV_FORMAT_FLAG && *static_cast<const int*>(property->data) != 0;
        OnReadyPart();
      }
      break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* property = static_cast<const mpv_event_property*>(event.data);
      if (property->format == MPV_FORMAT_NONE || !Current()) break;
      if (event.reply_userdata == kTimePos) {
        const double seconds = *static_cast<const double*>(property->data);
        if (seconds != time_pos_) stall_.Progress();
        time_pos_ = seconds;
        if (!seeking_) position_ms_ = Milliseconds(seconds);
      } else if (event.reply_userdata == kCacheSpeed) {
        if (*static_cast<const std::int64_t*>(property->data) > 0) stall_.Progress();
      } else if (event.reply_userdata == kEofReached) {
        if (*static_cast<const int*>(property->data) != 0) {
          if (loaded_) OnEnd();
        } else {
          ended_ = false;
        }
      } else if (event.reply_userdata == kDuration) {
        duration_ms_ = Milliseconds(*static_cast<const double*>(property->data));
      } else if (event.reply_userdata == kVideoWidth || event.reply_userdata == kVideoHeight) {
        const int value = static_cast<int>(*static_cast<const std::int64_t*>(property->data));
        int& field = event.reply_userdata == kVideoWidth ? video_width_ : video_height_;
        // An area with no size of its own shows the video at the video's size.
        if (field != value && !fit_to_area_) refit_ = true;
        field = value;
      }
      break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
      seeking_ = false;
      // mpv counts the first frame after a load or a seek as shown even when this thread did not
      // render it within mpv's 0.2 s (a busy frame): it then keeps it as the current frame and
      // reports no new one, so a paused video would stay without its picture. Drawn once more.
      redraw_ = true;
      break;
    case MPV_EVENT_VIDEO_RECONFIG:
      // The video output is set up for the address: what was rendered before showed an older frame.
      if (Current() && loaded_ && !restarted_) {
        restarted_ = true;
        renders_at_restart_ = render_count_;
      }
      break;
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      if (!Current() || end->playlist_entry_id != expected_entry_) break;
      if (end->reason == MPV_END_FILE_REASON_EOF) {
        OnEnd();
      } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
        stall_.Disarm();
        error.Raise(end->error, end->reason);
      } else if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
        // A playlist: its first entry plays next, or nothing when it had none mpv accepts.
        if (end->playlist_insert_num_entries > 0) {
          expected_entry_ = end->playlist_insert_id;
        } else {
          stall_.Disarm();
          error.Raise(MPV_ERROR_LOADING_FAILED, MPV_END_FILE_REASON_ERROR);
        }
      }
      break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
      if (event.reply_userdata != (kLoadReply | load_serial_) || stopped_) break;
      awaiting_entry_ = false;
      const auto* command = static_cast<const mpv_event_command*>(event.data);
      const mpv_node& result = command->result;
      if (event.error >= 0 && result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
          if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id" &&
              result.u.list->values[i].format == MPV_FORMAT_INT64) {
            expected_entry_ = result.u.list->values[i].u.int64;
            return;
          }
        }
      }
      expected_entry_ = -1;
      stall_.Disarm();
      error.Raise(event.error < 0 ? event.error : MPV_ERROR_LOADING_FAILED, MPV_END_FILE_REASON_ERROR);
      break;
    }
    default:
      break;
  }
}

void VideoPlayer::OnReadyPart() {
  if (--ready_parts_ > 0) return;
  ready_ = true;
  if (paused_) stall_.Disarm();
  ready.Raise();
}

void VideoPlayer::OnEnd() {
  if (ended_) return;
  ended_ = true;
  // mpv pauses at the end it keeps.
  paused_ = true;
  stall_.Disarm();
  ended.Raise();
}

void VideoPlayer::OnStall() {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", stall_.timeout());
  engine::Log::Error("VideoPlayer: " + MediaAddress::Printable(url_) + " brought no data and did not move for " + seconds +
                     " s; it is stopped");
  Stop();
  error.Raise(MPV_ERROR_LOADING_FAILED, MPV_END_FILE_REASON_ERROR);
}

bool VideoPlayer::TargetSize(int& width, int& height) const {
  // The area's canvas rectangle in the screen pixels its camera draws it at, so that the video is
  // rendered at the size it is shown and not scaled up from layout units.
  const engine::Rect area = element().ScreenRect();
  const ui::Camera* camera = ui::Camera::Of(element());
  const engine::Vec2 low = ui::Camera::CanvasToScreen(camera, {area.x, area.y});
  const engine::Vec2 high = ui::Camera::CanvasToScreen(camera, {area.x + area.width, area.y + area.height});
  width = static_cast<int>(std::lround(high.x - low.x));
  height = static_cast<int>(std::lround(high.y - low.y));
  if (width > 0 && height > 0) return true;
  width = video_width_ > 0 ? video_width_ : 16;
  height = video_height_ > 0 ? video_height_ : 16;
  return false;
}

void VideoPlayer::RenderIfDue() {
  if (!render_) return;
  const bool due = wakeups_->frame_due.exchange(false);
  const std::uint64_t flags = due ? mpv_render_context_update(render_->get()) : 0;
  if ((flags & MPV_RENDER_UPDATE_FRAME) == 0 && !refit_ && !redraw_) return;
  if (refit_) fit_to_area_ = TargetSize(fit_width_, fit_height_);
  refit_ = false;
  redraw_ = false;

  if (GlContext* gl = runtime().Service<GlContext>(); gl == nullptr || !gl->MakeCurrent()) return;
  const int width = fit_width_;
  const int height = fit_height_;
  const bool resized = framebuffer_->width() != width || framebuffer_->height() != height;
  if (!framebuffer_->Resize(width, height)) {
    engine::Log::Error("VideoPlayer: the driver refused a " + std::to_string(width) + "x" + std::to_string(height) +
                       " frame buffer");
    return;
  }
  if (resized) {
    if (ui::Picture* picture = picture_.Get()) picture->SetTexture(framebuffer_->texture());
  }
  render_->Render(framebuffer_->framebuffer(), width, height);
  framebuffer_->texture()->MarkChanged();
  ++render_count_;
}

}  // namespace vitrina::media
