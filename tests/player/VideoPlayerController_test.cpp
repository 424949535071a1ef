/*
 * Drives a real video player and its controller through a frame loop, with videos served by a
 * local host and frames drawn offscreen. The fixture builds the player area and forwards the bar's
 * value changes to the controller, so setting the bar in a test acts as a viewer's drag. Tests
 * then load, play, pause and seek, and compare the controller's state with its labels, the
 * player's seek and render counters and the screen settings. A derived fixture adds a store of
 * watched positions, which the controller reads on opening a video and writes on pausing, leaving
 * or ending it. Real waits run frames for a time; a direct step jumps the frame loop's clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/VideoFramebuffer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/TimeBar.h"
#include "player/VideoPlayerController.h"
#include "positions/WatchPositions.h"
#include "support/MediaHost.h"
#include "support/OffscreenGl.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

using namespace std::chrono_literals;
using testing::RunFramesFor;
using testing::RunFramesUntil;

// Milliseconds are dropped, not rounded: 59999 is 59 whole seconds. There is no hour field, so
// minutes run past 59: 4500000 ms is 4500 s, shown as 75:00.
TEST(TimeToStringTest, MinutesAndSecondsEachOfAtLeastTwoDigits) {
  const struct {
    int ms;
    const char* text;
  } cases[] = {
      {0, "00:00"},          {999, "00:00"},         {1000, "00:01"},       {59999, "00:59"},
      {61000, "01:01"},      {600000, "10:00"},      {4500000, "75:00"},    {6000000, "100:00"},
      {6059999, "100:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(VideoPlayerController::TimeToString(c.ms), c.text) << c.ms;
}

// One state and no transitions: the tests read the parameters themselves, not a change of state.
// The page and the player area each get such a machine, because the controller sets parameters on
// both.
std::shared_ptr<const anim::Controller> PlayerMachine() {
  anim::ControllerBuilder b;
  VideoPlayerController::AddParameters(b);
  b.AddState("Controls");
  return b.Build();
}

// The player area as a screen lays it out: the video player, its state machine and the
// controller on one 720 × 405 element, the time labels, the bar and its background below it,
// and a parent page machine; drawn into an offscreen GL context, playing from the local host.
class VideoPlayerControllerTest : public ::testing::Test {
 protected:
  // The GL context is registered before the screen loads, so it is there when the components are
  // created. The time widgets and the parent machine are plain pointers set by hand, and the bar's
  // event is wired here rather than by the controller; without that subscription moving the bar
  // would seek nothing.
  VideoPlayerControllerTest() {
    runtime.SetService<media::GlContext>(gl);
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& page = s.CreateRoot("PlayerPage");
      parent = &page.AddComponent<anim::Animator>(PlayerMachine());
      area = &page.CreateChild("PlayerArea");
      area->SetRect({0, 875, 720, 405});
      area->AddComponent<media::VideoPlayer>();
      area->AddComponent<anim::Animator>(PlayerMachine());
      controller = &area->AddComponent<VideoPlayerController>();
      controller->parentAnimator = parent;
      controller->initTime = &page.CreateChild("ElapsedTime").AddComponent<ui::Text>();
      controller->finalTime = &page.CreateChild("Duration").AddComponent<ui::Text>();
      controller->backgroundBar = &page.CreateChild("TimeBarBackground").AddComponent<ui::Picture>();
      controller->bar = &page.CreateChild("TimeBar").AddComponent<ui::Slider>();
      controller->bar->onValueChanged.Subscribe([this](float value) { controller->OnTimeBarChanged(value); });
    });
    // The load has already run the builder above, otherwise the controller would still be null
    // here.
    player = controller->videoPlayer();
  }

  // Compares the state as it stands, so it proves a change only if the wanted state was left
  // first. After SetVideo that holds, as the state goes to Loading at once; after Retry it stays
  // Error, and waiting for Error would prove nothing.
  bool AwaitState(VideoState state, std::chrono::milliseconds timeout = 20s) {
    return RunFramesUntil(runtime, [&] { return controller->state() == state; }, timeout);
  }
  std::string Elapsed() const { return controller->initTime->text(); }
  // Shown and hidden are not opposites: with some of the four parts active and some not, both
  // return false, so a half-switched time bar fails either check.
  bool TimeBarShown() const {
    return controller->initTime->element().activeSelf() && controller->finalTime->element().activeSelf() &&
           controller->bar->element().activeSelf() && controller->backgroundBar->element().activeSelf();
  }
  bool TimeBarHidden() const {
    return !controller->initTime->element().activeSelf() && !controller->finalTime->element().activeSelf() &&
           !controller->bar->element().activeSelf() && !controller->backgroundBar->element().activeSelf();
  }

  // Members are destroyed in reverse order, so the runtime and its player go before this fixture
  // lets go of the GL context and before the host that serves the videos.
  testing::MediaHost media;
  std::shared_ptr<testing::OffscreenGl> gl = testing::OffscreenGl::Shared();
  engine::Runtime runtime;
  // Not owned: these point into the screen held by the runtime and are valid as long as it keeps
  // that screen.
  anim::Animator* parent = nullptr;
  engine::Element* area = nullptr;
  VideoPlayerController* controller = nullptr;
  media::VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerControllerTest, TheStateFollowsTheRealPlayerFromLoadingToTheEnd) {
  // A leftover value from before, so that the zero expected after SetVideo shows a reset and not
  // just the initial value.
  controller->bar->SetValue(0.7f);
  controller->SetVideo(media.Url("video.mp4"));
  EXPECT_EQ(controller->state(), VideoState::Loading);
  EXPECT_EQ(Elapsed(), "00:00");
  EXPECT_EQ(controller->bar->value(), 0);

  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  EXPECT_NEAR(controller->videoTime(), 20000, 50);
  EXPECT_EQ(controller->finalTime->text(), "00:20");
  EXPECT_TRUE(TimeBarShown());
  RunFramesFor(runtime, 500ms);
  EXPECT_EQ(player->position(), 0) << "nothing plays before Play";

  // Taken before playback so that the later comparison covers all label and bar updates up to the
  // first drag.
  const long long seeks = player->seekCount();
  controller->Play();
  EXPECT_EQ(controller->state(), VideoState::Playing);
  EXPECT_EQ(runtime.screenSettings().sleepTimeout, engine::ScreenSettings::kNeverSleep);
  // At least two seconds in ("MM:SS" orders as text); a loaded machine may skip a label.
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return Elapsed() >= "00:02"; }));
  // Two seconds of twenty is 0.1; the bound sits a little lower because the measured duration may
  // differ slightly from 20000 ms.
  EXPECT_GT(controller->bar->value(), 0.09f);
  EXPECT_FLOAT_EQ(controller->bar->value(), controller->currentSeekPercent());

  controller->Pause();
  EXPECT_EQ(controller->state(), VideoState::Paused);
  EXPECT_EQ(runtime.screenSettings().sleepTimeout, engine::ScreenSettings::kSystemSleepSetting);
  const std::string frozen = Elapsed();
  const float frozen_bar = controller->bar->value();
  // Longer than two of the once-a-second updates, so a pause that left them running would change
  // the label.
  RunFramesFor(runtime, 2500ms);
  EXPECT_EQ(Elapsed(), frozen);

  // Updates come back one second after Play, not before.
  controller->Play();
  // Well short of the one-second delay, so the bar must still hold its paused value although the
  // video is already playing.
  RunFramesFor(runtime, 600ms);
  EXPECT_EQ(controller->bar->value(), frozen_bar);
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return controller->bar->value() != frozen_bar; }, 3s));
  EXPECT_EQ(player->seekCount(), seeks) << "the once-a-second update of the bar never seeks";

  // Dragging the bar to the middle.
  controller->bar->SetValue(0.5f);
  // The subscription runs inside SetValue, so the seek is counted and the position changed before
  // any frame runs.
  EXPECT_EQ(player->seekCount(), seeks + 1);
  EXPECT_EQ(player->position(), controller->videoTime() / 2);
  RunFramesFor(runtime, 1500ms);
  EXPECT_NEAR(player->position(), controller->videoTime() / 2, 2000 + 1500) << "within one segment of the middle";

  // 0.95 of 20 s is 19 s, which leaves about a second to play before the end.
  controller->bar->SetValue(0.95f);
  ASSERT_TRUE(AwaitState(VideoState::Ended));
  EXPECT_EQ(runtime.screenSettings().sleepTimeout, engine::ScreenSettings::kNeverSleep);

  // After the end the video is still there: a drag of the bar shows the frame it went to, and
  // Replay plays from the start, its clock moving and its frames drawn.
  const long long atEnd = player->renderCount();
  controller->bar->SetValue(0.5f);
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->renderCount() > atEnd; }));
  EXPECT_NEAR(player->position(), controller->videoTime() / 2, 2000);
  // Taken after the drag's frame has been drawn, so that frame does not count towards those the
  // replay must draw.
  const long long beforeReplay = player->renderCount();
  controller->Replay();
  EXPECT_EQ(controller->state(), VideoState::Playing);
  EXPECT_EQ(player->position(), 0);
  EXPECT_EQ(Elapsed(), "00:00");
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return Elapsed() >= "00:02"; }));
  // A replay that went on from the dragged position would show 00:10 or later; the two-digit
  // fields let the texts compare in time order.
  EXPECT_LT(Elapsed(), "00:10") << "from the start, not from the middle";
  EXPECT_EQ(controller->state(), VideoState::Playing);
  EXPECT_GT(player->renderCount(), beforeReplay + 20);
}

// The position is read straight after each change, with no frame between, so it is the seek target
// itself. With a duration of 20000, 0.99999 gives 19999.8 and so 19999, and 0.00004 gives 0.8 and
// so 0. Each value differs from the one before it, so each is a real change of the bar.
TEST_F(VideoPlayerControllerTest, TheBarSeeksToTheDurationTimesTheValueTruncated) {
  controller->SetVideo(media.Url("video.mp4"));
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  const int duration = controller->videoTime();
  const struct {
    float value;
    int expected;
  } cases[] = {
      {0.5f, duration / 2},
      {1.0f, duration},
      {0.99999f, duration - 1},  // just under the end: truncated, not rounded up
      {0.00004f, 0},             // less than a millisecond
      {0.25f, duration / 4},
  };
  for (const auto& c : cases) {
    controller->bar->SetValue(c.value);
    EXPECT_EQ(player->position(), c.expected) << c.value;
  }
}

TEST_F(VideoPlayerControllerTest, AMissingVideoIsAnErrorAndRetryWaitsForTheReadyPlayer) {
  controller->SetVideo(media.Url("missing.mp4"));
  ASSERT_TRUE(AwaitState(VideoState::Error));

  // A host that does not answer, then answers again on the same port.
  const int port = media.host().port();
  const std::string url = media.Url("video.mp4");
  media.host().Stop();
  controller->SetVideo(url);
  ASSERT_TRUE(AwaitState(VideoState::Error));
  controller->Retry();
  // Retry does not go back to Loading: the error stays until the player is ready. That is why the
  // failed retry is checked after a second of frames and not by waiting for a state.
  EXPECT_EQ(controller->state(), VideoState::Error);
  RunFramesFor(runtime, 1s);
  EXPECT_EQ(controller->state(), VideoState::Error) << "the retry failed again";

  media.host().Start(port);
  controller->Retry();
  EXPECT_EQ(controller->state(), VideoState::Error);
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  EXPECT_NEAR(controller->videoTime(), 20000, 50);
}

// The time bar is the player's to offer: a stream it can seek in, of some length (an MP4, an
// on-demand playlist), has one; a live playlist has none, and its position never moves the bar.
TEST_F(VideoPlayerControllerTest, OnlyASeekableStreamWithADurationHasATimeBar) {
  controller->SetVideo(media.Url("live.m3u8"));
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  EXPECT_TRUE(TimeBarHidden());
  controller->Play();
  // Long enough for the once-a-second update to come round; had it moved the bar, the subscription
  // would have asked for a seek and the count would not be 0.
  RunFramesFor(runtime, 2500ms);
  EXPECT_GT(player->position(), 0);
  EXPECT_EQ(player->seekCount(), 0);
  // The fraction must stay within 0 and 1 even for a stream that offers no duration to divide by.
  EXPECT_GE(controller->currentSeekPercent(), 0.0f);
  EXPECT_LE(controller->currentSeekPercent(), 1.0f);

  // The first pass comes straight from the live stream, so the four hidden parts must be switched
  // on again, not just left on.
  for (const char* name : {"video.mp4", "vod.m3u8"}) {
    SCOPED_TRACE(name);
    controller->SetVideo(media.Url(name));
    ASSERT_TRUE(AwaitState(VideoState::Perpared));
    EXPECT_TRUE(TimeBarShown());
    EXPECT_EQ(controller->finalTime->text(), "00:20");
  }
  // The loop ended on vod.m3u8, so this drag tests the playlist and not the MP4.
  controller->bar->SetValue(0.5f);
  EXPECT_EQ(player->position(), controller->videoTime() / 2) << "the on-demand playlist seeks";
}

TEST_F(VideoPlayerControllerTest, FullScreenTurnsToLandscapeAndRefitsThePictureOneSecondLater) {
  controller->SetVideo(media.Url("video.mp4"));
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  // The framebuffer takes the size of the player area, 720 × 405 in the fixture, and this must be
  // settled before the turn for the later widths to mean anything.
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->framebuffer()->width() == 720; }));
  EXPECT_EQ(player->framebuffer()->height(), 405);

  controller->ToggleFullscreen();
  EXPECT_TRUE(controller->FullScreen());
  EXPECT_TRUE(parent->GetBool("fullscreen"));
  EXPECT_EQ(runtime.screenSettings().orientation, engine::ScreenOrientation::LandscapeLeft);
  // No layout runs in this test, so the new size is set by hand. The refit has to read the area's
  // size when its second is up, not when full screen was asked for.
  area->SetRect({0, 0, 1280, 720});  // the layout fills the turned screen
  RunFramesFor(runtime, 700ms);
  EXPECT_EQ(player->framebuffer()->width(), 720) << "not refitted before a second";
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->framebuffer()->width() == 1280; }, 2s));
  EXPECT_EQ(player->framebuffer()->height(), 720);
  EXPECT_EQ(controller->state(), VideoState::Perpared) << "full screen leaves the playback state alone";

  controller->SetFullScreen(false);
  EXPECT_FALSE(controller->FullScreen());
  EXPECT_FALSE(parent->GetBool("fullscreen"));
  EXPECT_EQ(runtime.screenSettings().orientation, engine::ScreenOrientation::Portrait);
}

TEST_F(VideoPlayerControllerTest, CastSaysThereIsNoCastScreenAndLeavesPlaybackAlone) {
  controller->SetVideo(media.Url("video.mp4"));
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  controller->Play();
  RunFramesFor(runtime, 300ms);
  // Capturing starts after loading and playing, so the single line counted below can come only
  // from Cast.
  engine::LogCapture log;
  controller->Cast();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("cast settings", engine::LogLevel::Info));
  EXPECT_EQ(controller->state(), VideoState::Playing);
  const int before = player->position();
  RunFramesFor(runtime, 800ms);
  EXPECT_GT(player->position(), before);
  EXPECT_FALSE(player->paused());
}

// Both parameters are read from the controller's own animator, not from the parent one that holds
// the full-screen flag. The forced flag is set and cleared explicitly.
TEST_F(VideoPlayerControllerTest, ShowControlsFiresTheTriggerAndForceShowControlsSetsTheFlag) {
  controller->ShowControls();
  EXPECT_TRUE(controller->animator()->GetBool("showControls"));
  controller->ForceShowControls(true);
  EXPECT_TRUE(controller->animator()->GetBool("forceShowControls"));
  controller->ForceShowControls(false);
  EXPECT_FALSE(controller->animator()->GetBool("forceShowControls"));
}

// The same player area with the runtime's watched positions in a temporary folder, and the
// resume banner.
class ResumeTest : public VideoPlayerControllerTest {
 protected:
  // Catalogue ids are zero or more; the negative ones used below stand for a live channel or no
  // id, and have no saved position.
  static constexpr int kVideo = 7;

  // The base constructor has already built the area and the controller. The store is registered
  // after them, and one test replaces it later, so the controller has to look it up when a video
  // is opened rather than when it is created.
  ResumeTest() {
    runtime.SetService(positions);
    banner = &area->CreateChild("ResumeBanner");
    controller->resumeBanner = banner;
    controller->resumeText = &banner->AddComponent<ui::Text>();
    banner->SetActive(false);
  }

  // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
  // on.
  void OpenAndAwaitReady(int id = kVideo) {
    controller->SetVideo(media.Url("video.mp4"), id);
    ASSERT_TRUE(AwaitState(VideoState::Perpared));
  }

  // Declared before the store, whose initializer builds its path from it. The null second argument
  // makes the store write on the calling thread.
  testing::TempDir dir;
  std::shared_ptr<WatchPositions> positions =
      std::make_shared<WatchPositions>(dir / WatchPositions::kFileName, nullptr);
  engine::Element* banner = nullptr;
};

// 8500 of 20000 is 42.5 %, inside the range that is resumed. The seek waits for the ready player,
// so while loading the label still shows the start.
TEST_F(ResumeTest, AVideoInProgressStartsAtItsPositionOnceReadyWithTheBannerForFiveSeconds) {
  positions->Save(kVideo, 8500, 20000);
  controller->SetVideo(media.Url("video.mp4"), kVideo);
  EXPECT_EQ(Elapsed(), "00:00") << "loading shows the start";
  EXPECT_FALSE(banner->activeSelf());
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  // At ready, before any frame plays.
  EXPECT_EQ(player->position(), 8500);
  EXPECT_EQ(Elapsed(), "00:08");
  EXPECT_NEAR(controller->bar->value(), 8500.0f / static_cast<float>(controller->videoTime()), 1e-4f);
  EXPECT_FLOAT_EQ(controller->bar->value(), controller->currentSeekPercent());
  // Setting the bar to 0.425 raises the same event as a drag; a second seek here would mean the
  // controller took its own update for the viewer's.
  EXPECT_EQ(player->seekCount(), 1) << "the bar's own move does not seek again";
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(controller->resumeText->text(), "Continuando desde 00:08");

  // The banner's time is the frame loop's: still up just before five seconds, gone after.
  runtime.Step(4.9f);
  EXPECT_TRUE(banner->activeSelf());
  runtime.Step(0.2f);
  EXPECT_FALSE(banner->activeSelf());

  controller->Play();
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return Elapsed() >= "00:09"; }));
  EXPECT_LT(Elapsed(), "00:13") << "playback goes on from the saved position";
}

TEST_F(ResumeTest, StartOverGoesBackToTheStartAndHidesTheBanner) {
  positions->Save(kVideo, 8500, 20000);
  OpenAndAwaitReady();
  ASSERT_TRUE(banner->activeSelf());
  controller->StartOver();
  EXPECT_EQ(player->position(), 0);
  EXPECT_EQ(Elapsed(), "00:00");
  EXPECT_EQ(controller->bar->value(), 0);
  EXPECT_FALSE(banner->activeSelf());
  // Steps past the banner's original five seconds, to show that its timer does not bring it back.
  runtime.Step(6.0f);
  EXPECT_FALSE(banner->activeSelf());
  // Left at once: the start is what is remembered.
  controller->Pause();
  // The entry held 8500 before, which would be resumed, so 0 shows that it was overwritten.
  EXPECT_EQ(positions->StartPosition(kVideo), 0);
}

// 19500 of 20000 is 97.5 % and 900 is 4.5 %, one on each side of the resumed range. A saved value
// of -1 means that nothing is stored before opening.
TEST_F(ResumeTest, OnlyACatalogueVideoInProgressIsResumed) {
  const struct {
    const char* what;
    int id;
    int saved;  // of 20 s
  } cases[] = {
      {"watched past 95 %", kVideo, 19500},
      {"barely begun", kVideo, 900},
      {"never watched", 8, -1},
      {"a live channel", -4, 8000},
      {"no id", -1, 8000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each case, in its own path, so no entry from an earlier case can be resumed.
    positions = std::make_shared<WatchPositions>(dir / (std::to_string(c.id) + c.what), nullptr);
    runtime.SetService(positions);
    if (c.saved >= 0) positions->Save(c.id, c.saved, 20000);
    controller->SetVideo(media.Url("video.mp4"), c.id);
    ASSERT_TRUE(AwaitState(VideoState::Perpared));
    EXPECT_EQ(player->position(), 0);
    EXPECT_EQ(Elapsed(), "00:00");
    EXPECT_FALSE(banner->activeSelf());
  }
  // A live channel's position is never saved either.
  controller->Play();
  // The last case's video, id -1, is still open with its own empty store, so an entry found
  // afterwards could come only from this play and pause.
  RunFramesFor(runtime, 300ms);
  controller->Pause();
  EXPECT_TRUE(positions->entries().empty());
}

TEST_F(ResumeTest, ThePositionIsSavedOnPauseWhilePlayingOnLeavingAndAtTheEnd) {
  OpenAndAwaitReady();
  controller->Pause();
  EXPECT_FALSE(positions->Find(kVideo)) << "nothing played: nothing saved";

  controller->Play();
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->position() >= 1500; }));
  controller->Pause();
  const auto paused = positions->Find(kVideo);
  ASSERT_TRUE(paused);
  // Pausing stops the clock, so the saved position can be compared exactly.
  EXPECT_EQ(paused->position, player->position());
  EXPECT_EQ(paused->duration, controller->videoTime());

  // Every ten seconds of the frame loop's time while playing.
  controller->Play();
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->position() >= paused->position + 1000; }));
  EXPECT_EQ(positions->Find(kVideo)->position, paused->position) << "not yet ten seconds";
  // One long step makes the ten-second save due at once. The saved value may be above the bound,
  // since the video keeps playing.
  runtime.Step(10.0f);
  EXPECT_GE(positions->Find(kVideo)->position, paused->position + 1000);

  // The app's shutdown path, while it plays; once the player has stopped there is nothing to save.
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->position() >= positions->Find(kVideo)->position + 500; }));
  controller->SavePosition();
  const int last = positions->Find(kVideo)->position;
  // 1000 ms from the periodic save and 500 ms played since it. With at least 1500 at the pause,
  // this is 3000 or more of 20000, at least 15 %, which is why reopening the video below resumes
  // it.
  EXPECT_GE(last, paused->position + 1500);
  player->Stop();
  controller->SavePosition();
  EXPECT_EQ(positions->Find(kVideo)->position, last);
  controller->SetVideo(media.Url("video.mp4"), kVideo);
  ASSERT_TRUE(AwaitState(VideoState::Perpared));
  EXPECT_EQ(player->position(), last);
  controller->Play();

  // Another video opened in its place saves the first one's last position before it loads.
  controller->bar->SetValue(0.5f);
  controller->SetVideo(media.Url("video.mp4"), 9);
  // The controller's duration is read after SetVideo, so it must still be that of the first video
  // while the next one loads.
  EXPECT_EQ(positions->Find(kVideo)->position, controller->videoTime() / 2);
  ASSERT_TRUE(AwaitState(VideoState::Perpared));

  // The end is saved as the whole duration: watched.
  controller->Play();
  // 0.97 of 20 s is 19.4 s, so the end comes after about 0.6 s. Saved as the whole duration it
  // lies past 95 %, and the video would start at 0 next time.
  controller->bar->SetValue(0.97f);
  ASSERT_TRUE(AwaitState(VideoState::Ended));
  EXPECT_EQ(positions->Find(9)->position, controller->videoTime());
  EXPECT_EQ(positions->StartPosition(9), 0);
  EXPECT_EQ(positions->entries().front().videoId, 9) << "most recent first";
}

// Covers the bar on its own, with its three widgets set by hand. While it is not playing a step
// leaves the slider alone; once playing, each step puts it back to 0 and empties the current time,
// so 0.8 does not survive a frame.
TEST(TimeBarTest, ResetAndSetVideoTimeWriteTheirTextsAndPlayingClearsBothEveryFrame) {
  engine::Runtime runtime;
  TimeBar* bar = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("bar");
    bar = &root.AddComponent<TimeBar>();
    bar->m_srcSlider = &root.CreateChild("slider").AddComponent<ui::Slider>();
    bar->currentSongTime = &root.CreateChild("current").AddComponent<ui::Text>();
    bar->songTime = &root.CreateChild("total").AddComponent<ui::Text>();
  });
  bar->m_srcSlider->SetValue(0.4f);
  runtime.Step();
  EXPECT_FLOAT_EQ(bar->m_srcSlider->value(), 0.4f) << "not playing: left alone";
  bar->Reset();
  EXPECT_EQ(bar->m_srcSlider->value(), 0);
  EXPECT_EQ(bar->currentSongTime->text(), "00:00");
  bar->SetVideoTime();
  EXPECT_EQ(bar->songTime->text(), "0");

  bar->PlaySongBar(true);
  bar->m_srcSlider->SetValue(0.8f);
  runtime.Step();
  EXPECT_EQ(bar->m_srcSlider->value(), 0);
  EXPECT_EQ(bar->currentSongTime->text(), "");
}

}  // namespace
}  // namespace vitrina
