/*
 * Takes one video from loading through playing to its end, and carries its position to and from
 * the store of watched positions. SetVideo starts a load and the player's ready event completes
 * it: OnVideoReady records the duration, then ResumeAtReady may seek. Play starts two tasks that
 * reschedule themselves, one refreshing the time shown and one saving the position. Those
 * refreshes, resumes and restarts go through ShowPosition, which keeps label, bar and
 * currentSeekPercent_ in step. SavePosition writes only while keep_ is set, so a video merely
 * opened leaves its stored position alone.
 */
#include "player/VideoPlayerController.h"

#include <algorithm>
#include <cstdio>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/anim/ParameterId.h"
#include "platform/engine/Approximately.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/CasterManager.h"
#include "positions/WatchPositions.h"
#include "util/Utils.h"

namespace vitrina {

namespace {

// Built from its name on the first call and reused after that, as are the three ids below.
const anim::ParameterId& StateId() {
  static const anim::ParameterId id{VideoPlayerController::kStateParameter};
  return id;
}
const anim::ParameterId& FullscreenId() {
  static const anim::ParameterId id{VideoPlayerController::kFullscreenParameter};
  return id;
}
const anim::ParameterId& ShowControlsId() {
  static const anim::ParameterId id{VideoPlayerController::kShowControlsParameter};
  return id;
}
const anim::ParameterId& ForceShowControlsId() {
  static const anim::ParameterId id{VideoPlayerController::kForceShowControlsParameter};
  return id;
}

void SetShown(engine::Component* widget, bool shown) {
  if (widget != nullptr) widget->element().SetActive(shown);
}

}  // namespace

void VideoPlayerController::AddParameters(anim::ControllerBuilder& builder) {
  builder.AddInt(kStateParameter);
  builder.AddBool(kFullscreenParameter);
  builder.AddTrigger(kShowControlsParameter);
  builder.AddBool(kForceShowControlsParameter);
}

// Integer division drops the part of a second: 125999 ms gives 2 minutes and 125 % 60 = 5 seconds,
// "02:05". An hour or more stays in minutes, so 3725000 ms reads "62:05".
std::string VideoPlayerController::TimeToString(int t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", t / 60000, (t / 1000) % 60);
  return text;
}

void VideoPlayerController::Awake() {
  Component::Awake();
  videoPlayer_ = element().GetComponent<media::VideoPlayer>();
  animator_ = element().GetComponent<anim::Animator>();
  if (videoPlayer_ == nullptr) engine::Log::Error("VideoPlayerController: no video player on " + element().name());
  if (animator_ == nullptr) engine::Log::Error("VideoPlayerController: no state machine on " + element().name());
  if (videoPlayer_ == nullptr) return;
  videoPlayer_->SetAutoStart(false);
  // The second argument is the key by which OnDestroy finds these subscriptions again.
  videoPlayer_->ready.Subscribe([this] { OnVideoReady(); }, this);
  videoPlayer_->error.Subscribe([this](int code, int extra) { OnVideoError(code, extra); }, this);
  videoPlayer_->ended.Subscribe([this] { OnVideoEnded(); }, this);
}

void VideoPlayerController::OnDisable() {
  Component::OnDisable();
  // Its tasks have ended, the banner's with them.
  ShowResumeBanner(false);
}

void VideoPlayerController::OnDestroy() {
  Component::OnDestroy();
  if (videoPlayer_ == nullptr) return;
  // The callbacks capture this, so none may stay subscribed once the component is gone. Each loop
  // runs until Unsubscribe returns false.
  while (videoPlayer_->ready.Unsubscribe(this)) {
  }
  while (videoPlayer_->error.Unsubscribe(this)) {
  }
  while (videoPlayer_->ended.Unsubscribe(this)) {
  }
}

// Without a state machine this reads Loading, so the time refresh and the periodic save, which
// both look for Playing, do nothing.
VideoState VideoPlayerController::state() const {
  return animator_ != nullptr ? static_cast<VideoState>(animator_->GetInteger(StateId())) : VideoState::Loading;
}

void VideoPlayerController::SetState(VideoState state) {
  if (animator_ != nullptr) animator_->SetInteger(StateId(), static_cast<int>(state));
}

void VideoPlayerController::SetVideo(const std::string& url, std::int32_t videoId) {
  // Must come first: it reads videoId_, keep_, videoTime_ and the player's position, which still
  // belong to the outgoing video until the lines below replace them.
  SavePosition();
  ShowResumeBanner(false);
  videoId_ = videoId;
  ready_ = false;
  keep_ = false;
  currentUrl_ = url;
  SetState(VideoState::Loading);
  if (videoPlayer_ != nullptr) videoPlayer_->Load(currentUrl_);
  if (initTime != nullptr) initTime->SetText(TimeToString(0));
  if (bar != nullptr) bar->SetValue(0);
}

void VideoPlayerController::OnVideoReady() {
  // A stream the player can seek in, of some length, has a time bar; a live one has none.
  ShowTimeBar(videoPlayer_->seekable() && videoPlayer_->duration() > 0);
  SetState(VideoState::Perpared);
  // Set before ResumeAtReady, which gives up on a duration of 0 and needs it to turn the start
  // position into a share of the bar.
  videoTime_ = videoPlayer_->duration();
  if (finalTime != nullptr) finalTime->SetText(TimeToString(videoTime_));
  ready_ = true;
  ResumeAtReady();
}

void VideoPlayerController::ResumeAtReady() {
  WatchPositions* positions = runtime().Service<WatchPositions>();
  if (positions == nullptr || videoId_ < 0 || videoTime_ <= 0 || videoPlayer_ == nullptr) return;
  const int start = positions->StartPosition(videoId_);
  // StartPosition answers 0 for a video that is not stored or not in progress, and then playback
  // simply begins at the start with no banner.
  if (start <= 0) return;
  videoPlayer_->Seek(start);
  ShowPosition(start);
  if (resumeText != nullptr) resumeText->SetText("Continuando desde " + TimeToString(start));
  ShowResumeBanner(true);
  // The task body runs twice: the first run only asks for the wait, the second hides the banner.
  bannerTask_ = StartTask([this, waited = false]() mutable {
    if (!waited) {
      waited = true;
      return engine::Wait::Seconds(kResumeBannerSeconds);
    }
    // Cleared before hiding, otherwise ShowResumeBanner would stop the very task that is running.
    bannerTask_ = 0;
    ShowResumeBanner(false);
    return engine::Wait::Done();
  });
}

void VideoPlayerController::ShowPosition(int position) {
  // With no duration (a live playlist) the bar stays at 0, and a position a little past the
  // duration reads as the end: the value stored is the value the bar keeps, so the bar's own
  // change event recognises it and does not seek.
  const float percent = videoTime_ > 0 ? static_cast<float>(position) / static_cast<float>(videoTime_) : 0.0f;
  // With a duration of 120000, position 30000 gives 0.25, and 121000 gives about 1.008, clamped to
  // 1 while the label still reads "02:01". Stored before the bar is set, so a change event raised
  // from SetValue already finds the new value.
  currentSeekPercent_ = std::clamp(percent, 0.0f, 1.0f);
  if (bar != nullptr) bar->SetValue(currentSeekPercent_);
  if (initTime != nullptr) initTime->SetText(TimeToString(position));
}

void VideoPlayerController::ShowResumeBanner(bool shown) {
  // Hiding early also cancels the countdown, so an old one can't hide a banner shown later.
  if (!shown && bannerTask_ != 0) {
    StopTask(bannerTask_);
    bannerTask_ = 0;
  }
  if (resumeBanner != nullptr) resumeBanner->SetActive(shown);
}

void VideoPlayerController::StartOver() {
  if (videoPlayer_ != nullptr) videoPlayer_->Seek(0);
  ShowPosition(0);
  ShowResumeBanner(false);
  // Going back to the start counts as the user's own position even before Play, so the next save
  // replaces the stored one. Before the video is ready there is no position to keep.
  keep_ = ready_;
}

void VideoPlayerController::SavePosition() {
  WatchPositions* positions = runtime().Service<WatchPositions>();
  if (positions == nullptr || videoId_ < 0 || !keep_ || videoPlayer_ == nullptr || videoPlayer_->stopped()) return;
  // A finished video is stored at its full duration, whatever position the player reports. Its
  // share is then 1.0, above kInProgressTo, so it starts from 0 when opened again.
  positions->Save(videoId_, state() == VideoState::Ended ? videoTime_ : videoPlayer_->position(), videoTime_);
}

// The first run only waits, so the first save comes kSaveSeconds after Play. Once the state is no
// longer Playing the task ends itself and clears its id; the next Play starts a new one.
engine::Wait VideoPlayerController::SaveWhilePlaying(bool& waited) {
  if (waited && state() == VideoState::Playing) SavePosition();
  waited = true;
  if (state() != VideoState::Playing) {
    saveTask_ = 0;
    return engine::Wait::Done();
  }
  return engine::Wait::Seconds(kSaveSeconds);
}

void VideoPlayerController::ShowTimeBar(bool shown) {
  SetShown(initTime, shown);
  SetShown(finalTime, shown);
  SetShown(bar, shown);
  SetShown(backgroundBar, shown);
}

void VideoPlayerController::Play() {
  runtime().screenSettings().sleepTimeout = engine::ScreenSettings::kNeverSleep;
  SetState(VideoState::Playing);
  if (videoPlayer_ != nullptr) videoPlayer_->Play();
  // A second Play replaces the running task, so there is never more than one refreshing the time;
  // the save task below is handled the same way.
  if (rutinaTiempo_ != 0) StopTask(rutinaTiempo_);
  rutinaTiempo_ = StartTask([this, waited = false]() mutable { return RefreshTime(waited); });
  // Once set, this survives pauses and further calls to Play until SetVideo or StartOver assigns
  // it again.
  keep_ = keep_ || ready_;
  if (saveTask_ != 0) StopTask(saveTask_);
  saveTask_ = StartTask([this, waited = false]() mutable { return SaveWhilePlaying(waited); });
}

// Goes on through a pause, when UpdateCurrentTime does nothing, and ends only when the state
// machine is missing or inactive.
engine::Wait VideoPlayerController::RefreshTime(bool& waited) {
  if (waited) UpdateCurrentTime();
  waited = true;
  if (animator_ == nullptr || !animator_->IsActiveAndEnabled()) {
    rutinaTiempo_ = 0;
    return engine::Wait::Done();
  }
  return engine::Wait::Seconds(1);
}

void VideoPlayerController::UpdateCurrentTime() {
  if (state() != VideoState::Playing || videoPlayer_ == nullptr) return;
  ShowPosition(videoPlayer_->position());
}

void VideoPlayerController::OnTimeBarChanged(float value) {
  // A value equal to the stored share came from ShowPosition, not from a drag. Seeking on it would
  // make each refresh of the bar move the playback.
  if (engine::Approximately(value, currentSeekPercent_)) return;
  if (videoPlayer_ == nullptr) return;
  // Multiplied as double because a float can't hold every millisecond count of a long video
  // exactly. A value of 0.25 in 120000 ms seeks to 30000.
  videoPlayer_->Seek(static_cast<int>(static_cast<double>(videoTime_) * value));
  UpdateCurrentTime();
}

void VideoPlayerController::Pause() {
  runtime().screenSettings().sleepTimeout = engine::ScreenSettings::kSystemSleepSetting;
  SetState(VideoState::Paused);
  if (videoPlayer_ != nullptr) videoPlayer_->Pause();
  SavePosition();
}

void VideoPlayerController::Replay() {
  if (videoPlayer_ != nullptr) videoPlayer_->Seek(0);
  // The time shown goes back with the picture, not a second later.
  ShowPosition(0);
  Play();
}

// Unlike SetVideo, this leaves videoId_ and keep_ as they are, so the reload still belongs to the
// same catalogue video and ready may resume it from its last save.
void VideoPlayerController::Retry() {
  if (videoPlayer_ != nullptr) videoPlayer_->Load(currentUrl_);
}

void VideoPlayerController::OnVideoEnded() {
  runtime().screenSettings().sleepTimeout = engine::ScreenSettings::kNeverSleep;
  // Set before saving, because SavePosition reads the state to decide that the whole duration is
  // stored.
  SetState(VideoState::Ended);
  SavePosition();
}

void VideoPlayerController::OnVideoError(int, int) { SetState(VideoState::Error); }

void VideoPlayerController::Cast() { CasterManager::Cast(); }

void VideoPlayerController::ShowControls() {
  if (animator_ != nullptr) animator_->SetTrigger(ShowControlsId());
}

void VideoPlayerController::ForceShowControls(bool b) {
  if (animator_ != nullptr) animator_->SetBool(ForceShowControlsId(), b);
}

// Reads this element's state machine, not parentAnimator. Without one it is false, so
// ToggleFullscreen then asks for full screen each time.
bool VideoPlayerController::FullScreen() const {
  return animator_ != nullptr && animator_->GetBool(FullscreenId());
}

void VideoPlayerController::SetFullScreen(bool value) {
  if (animator_ != nullptr) animator_->SetBool(FullscreenId(), value);
  if (parentAnimator != nullptr) parentAnimator->SetBool(FullscreenId(), value);
  runtime().screenSettings().orientation =
      value ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
  Utils::WaitAndDo(*this, 1.0f, [this] {
    if (videoPlayer_ != nullptr) videoPlayer_->Refit();
  });
}

}  // namespace vitrina
