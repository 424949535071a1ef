#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content-host/MediaRoutes.h"
#include "host-common/HostServer.h"
#include "content-host/TestMedia.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/MediaAddress.h"
#include "platform/media/VideoFramebuffer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Picture.h"
#include "support/ClosedPort.h"
#include "support/MediaHost.h"
#include "support/OffscreenGl.h"
#include "support/TempDir.h"

namespace vitrina::media {
namespace {

using namespace std::chrono_literals;
using contenthost::TestMedia;
using testing::RunFramesFor;
using testing::RunFramesUntil;

// A player on a 640 × 480 area of a runtime drawing into an offscreen GL ES context, recording
// its events.
class VideoPlayerTest : public ::testing::Test {
 protected:
  // With drawing false no GlContext is registered and gl stays null, so such a test must not read
  // pixels.
  explicit VideoPlayerTest(bool drawing = true) {
    if (drawing) {
      gl = testing::OffscreenGl::Shared();
      // Registered before the screen loads, so the service is already there when the player
      // component is added.
      runtime.SetService<GlContext>(gl);
    }
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& area = s.CreateRoot("PlayerArea");
      area.SetRect({0, 0, 640, 480});
      player = &area.AddComponent<VideoPlayer>();
      picture = &area.AddComponent<ui::Picture>();
    });
    // The player is dereferenced from here on, which relies on Load having run its callback before
    // returning. With auto start off, a loaded video waits for Play.
    player->SetAutoStart(false);
    player->SetPicture(picture);
    player->ready.Subscribe([this] { events.push_back("ready " + std::to_string(player->duration())); });
    player->ended.Subscribe([this] { events.push_back("ended"); });
    player->error.Subscribe([this](int, int) { events.push_back("error"); });
  }

  // Looks through the whole list on each check, so an event recorded earlier satisfies it at once;
  // a test that waits for the same kind twice must clear events in between. It matches a prefix
  // because the ready entry also carries the duration.
  bool Await(const std::string& prefix, std::chrono::milliseconds timeout = 20s) {
    return RunFramesUntil(runtime, [&] {
      for (const std::string& e : events) {
        if (e.starts_with(prefix)) return true;
      }
      return false;
    }, timeout);
  }
  bool Ready() { return Await("ready"); }

  // The media host and the GL context are declared before the runtime and so are destroyed after
  // it. The two raw pointers do not own their components, which were added to the area element.
  testing::MediaHost media;
  std::shared_ptr<testing::OffscreenGl> gl;
  engine::Runtime runtime;
  VideoPlayer* player = nullptr;
  ui::Picture* picture = nullptr;
  std::vector<std::string> events;
};

// ffmpeg's own decode of the first frame, 640 × 360 RGBA.
std::vector<std::uint8_t> FfmpegFirstFrame() {
  testing::TempDir dir;
  const std::string out = (dir / "frame.rgba").string();
  const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + testing::MediaHostSettings().mediaFolder +
                              "/video.mp4' -frames:v 1 -f rawvideo -pix_fmt rgba '" + out + "'";
  // An empty result stands for a failed ffmpeg run. Callers check the size before comparing,
  // because MeanDifference indexes the reference without a bounds check.
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Mean absolute difference per channel between rows [top, top + 360) of a 640-wide RGBA frame
// and a 640 × 360 reference.
double MeanDifference(const std::vector<std::uint8_t>& frame, int top, const std::vector<std::uint8_t>& reference) {
  double sum = 0;
  const std::size_t row = 640 * 4;
  for (std::size_t y = 0; y < 360; ++y) {
    for (std::size_t x = 0; x < row; x += 4) {
      // Bytes are promoted to int before the subtraction, so a negative difference reaches abs
      // intact. The fourth channel, alpha, is left out of both the sum and the divisor.
      for (std::size_t c = 0; c < 3; ++c) sum += std::abs(frame[(y + top) * row + x + c] - reference[y * row + x + c]);
    }
  }
  return sum / (360.0 * 640 * 3);
}

TEST_F(VideoPlayerTest, AnMp4OverHttpIsReadyPausedWithItsDurationAndItsFirstFrameLetterboxed) {
  player->Load(media.Url("video.mp4"));
  ASSERT_TRUE(Ready());
  EXPECT_NEAR(player->duration(), TestMedia::kDurationMs, 50);
  // A render before mpv has set up its video output draws black: wait for the video's first frame.
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->framesOfCurrentAddress() > 0; }, 10s));
  RunFramesFor(runtime, 300ms);
  EXPECT_EQ(player->position(), 0) << "auto start is off: it waits paused";

  // The area is 4:3, the video 16:9: 60 black rows above and below it, the picture between.
  const VideoFramebuffer* fb = player->framebuffer();
  ASSERT_EQ(fb->width(), 640);
  ASSERT_EQ(fb->height(), 480);
  EXPECT_EQ(picture->texture(), fb->texture());
  const std::vector<std::uint8_t> pixels = gl->ReadPixels(fb->framebuffer(), 640, 480);
  for (int y : {0, 30, 59, 421, 479}) {
    EXPECT_LT(pixels[(y * 640 + 320) * 4] + pixels[(y * 640 + 320) * 4 + 1], 8) << "row " << y;
  }
  const std::vector<std::uint8_t> reference = FfmpegFirstFrame();
  ASSERT_EQ(reference.size(), 640u * 360 * 4);
  EXPECT_LT(MeanDifference(pixels, 60, reference), 6.0);
  EXPECT_GT(MeanDifference(pixels, 0, reference), 20.0) << "a frame upside down or shifted would not match";
}

// A frame loop too busy to render within mpv's 0.2 s when the first frame comes: mpv counts it
// shown and reports no new frame, and the paused picture must still get it.
TEST_F(VideoPlayerTest, AFirstFrameThatCameWhileTheLoopWasBusyIsStillDrawn) {
  RunFramesFor(runtime, 200ms);
  // Taken after some frames without a video, so that renders from before the load are not mistaken
  // for the first frame.
  const long long before = player->renderCount();
  player->Load(media.Url("video.mp4"));
  // Sleeping on the test thread runs no frames, so whatever arrives during this time finds nobody
  // to render it.
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->framesOfCurrentAddress() > 0; }, 5s));
  EXPECT_GT(player->renderCount(), before);
  const VideoFramebuffer* fb = player->framebuffer();
  const std::vector<std::uint8_t> pixels = gl->ReadPixels(fb->framebuffer(), 640, 480);
  const std::vector<std::uint8_t> reference = FfmpegFirstFrame();
  ASSERT_EQ(reference.size(), 640u * 360 * 4);
  EXPECT_LT(MeanDifference(pixels, 60, reference), 6.0);
}

// Under a camera drawing two pixels a unit, the 640 x 480 area is shown 1280 x 960 pixels large,
// and the video is rendered at that size.
TEST_F(VideoPlayerTest, TheFrameIsRenderedAtTheAreasSizeInScreenPixels) {
  player->element().AddComponent<ui::Camera>().SetScale(2);
  player->Load(media.Url("video.mp4"));
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->framesOfCurrentAddress() > 0; }, 10s));
  EXPECT_EQ(player->framebuffer()->width(), 1280);
  EXPECT_EQ(player->framebuffer()->height(), 960);
}

TEST_F(VideoPlayerTest, PlayingAdvancesTheClockAndRendersAtTheVideosRateNotTheFrameLoops) {
  player->Load(media.Url("video.mp4"));
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->framesOfCurrentAddress() > 0; }, 10s)) << "the first frame, paused";
  // mpv may redraw the first frame once more while its output settles, later on a loaded
  // machine: wait for a quiet 300 ms (a player that keeps rendering never gets one).
  long long paused_renders = player->renderCount();
  const auto settle_limit = std::chrono::steady_clock::now() + 5s;
  do {
    paused_renders = player->renderCount();
    RunFramesFor(runtime, 300ms);
  } while (player->renderCount() != paused_renders && std::chrono::steady_clock::now() < settle_limit);
  paused_renders = player->renderCount();
  RunFramesFor(runtime, 500ms);
  EXPECT_EQ(player->renderCount(), paused_renders) << "a paused video renders nothing";

  player->Play();
  const auto start = std::chrono::steady_clock::now();
  RunFramesUntil(runtime, [&] { return player->position() >= 2000; });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = (player->renderCount() - paused_renders) / seconds;
  EXPECT_GE(player->position(), 2000);
  EXPECT_LE(rate, TestMedia::kFrameRate + 3) << "frames rendered per second";
  EXPECT_GE(rate, 5);

  player->Pause();
  RunFramesFor(runtime, 200ms);
  const int frozen = player->position();
  RunFramesFor(runtime, 500ms);
  EXPECT_EQ(player->position(), frozen);
}

TEST_F(VideoPlayerTest, ASeekReadsItsTargetAtOnceAndPlaybackGoesOnFromThereToTheEnd) {
  player->Load(media.Url("vod.m3u8"));
  ASSERT_TRUE(Ready());
  EXPECT_NEAR(player->duration(), TestMedia::kDurationMs, 50);
  player->Seek(18500);
  EXPECT_EQ(player->position(), 18500);
  player->Play();
  ASSERT_TRUE(Await("ended"));
  EXPECT_GE(player->position(), 19500);
  EXPECT_EQ(events.size(), 2u);

  // The end keeps the address, paused at its end: a seek back and Play play it again.
  EXPECT_TRUE(player->paused());
  const long long renders = player->renderCount();
  player->Seek(0);
  player->Play();
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->position() >= 1500 && player->position() < 10000; }));
  EXPECT_GT(player->renderCount(), renders + 10);
  EXPECT_EQ(events.size(), 2u);
}

// A load that brings nothing, or a stream playing that stops bringing data, ends in the error
// event once the stall time-out has passed with no data and no movement; a paused stream that
// could bring no more is no stall.
TEST_F(VideoPlayerTest, AStalledLoadOrPlayingStreamIsAnErrorAfterTheStallTimeOut) {
  player->SetStallTimeout(1);
  const struct {
    const char* name;
    bool play;
    bool stalls;
  } cases[] = {
      {"stall.mp4", false, true},
      {"stall-live.m3u8", false, true},
      {"stall-midway.mp4", true, true},
      {"stall-midway.mp4", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.play ? ", playing" : ""));
    events.clear();
    engine::LogCapture log;
    player->Load(media.Url(c.name));
    if (!c.stalls || c.play) {
      ASSERT_TRUE(Ready());
    }
    if (c.play) {
      player->Play();
      ASSERT_TRUE(RunFramesUntil(runtime, [&] { return player->position() > 500; })) << "it plays what came";
    }
    if (!c.stalls) {
      RunFramesFor(runtime, 2500ms);
      EXPECT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
      continue;
    }
    ASSERT_TRUE(Await("error", 30s)) << ::testing::PrintToString(events);
    EXPECT_EQ(events.back(), "error");
    EXPECT_TRUE(log.Contains("VideoPlayer: " + media.Url(c.name) + " brought no data and did not move for 1 s; it is stopped",
                             engine::LogLevel::Error))
        << ::testing::PrintToString(log.Texts());
    RunFramesFor(runtime, 300ms);
    EXPECT_EQ(events.back(), "error") << "nothing of the stopped address follows";
  }
  events.clear();
  player->Load(media.Url("video.mp4"));
  EXPECT_TRUE(Ready());
}

TEST_F(VideoPlayerTest, ALivePlaylistIsReadyWithNoDurationAndPlays) {
  player->Load(media.Url("live.m3u8"));
  ASSERT_TRUE(Ready());
  // mpv has no length for it; at most it counts what the window held when it loaded.
  EXPECT_LT(player->duration(), contenthost::MediaRoutes::kLiveWindow * TestMedia::kSegmentMs);
  player->Play();
  // Progress is measured from the current position, so the test does not need a live stream to
  // start at 0.
  const int start = player->position();
  EXPECT_TRUE(RunFramesUntil(runtime, [&] { return player->position() >= start + 1000; }));
}

TEST_F(VideoPlayerTest, BadAddressesEndInTheErrorEventAndThePlayerStaysUsable) {
  const std::vector<std::string> bad = {media.Url("missing.mp4"), media.Url("not-media.mp4"),
                                        media.Url("gaps.m3u8"),
                                        "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/video.mp4"};
  for (const std::string& url : bad) {
    // Without this the error of the previous address would satisfy Await at once.
    events.clear();
    player->Load(url);
    EXPECT_TRUE(Await("error")) << url;
    // A single event also rules out a ready before the error and an error reported twice.
    EXPECT_EQ(events.size(), 1u) << url << ": " << ::testing::PrintToString(events);
  }
  events.clear();
  player->Load(media.Url("video.mp4"));
  EXPECT_TRUE(Ready());
}

// Each refused kind of address ends in the error event after one log line naming it, with
// nothing from mpv, which never saw it; a file inside the media folder plays.
TEST_F(VideoPlayerTest, RefusedAddressesEndInTheErrorEventBeforeMpvSeesThem) {
  const std::string folder = testing::MediaHostSettings().mediaFolder;
  runtime.SetService(std::make_shared<MediaAddress>(folder));
  const std::vector<std::string> refused = {
      "file:///etc/hostname",                 // outside the media folder
      "file://" + folder + "/../CMakeCache.txt",  // out of it by ..
      folder + "/video.mp4",                  // a bare path
      "--input-ipc-server=socket",            // option-like
      "ftp://127.0.0.1/video.mp4",            // another scheme
      "av://file:" + folder + "/video.mp4",   // one of mpv's own
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    events.clear();
    engine::LogCapture log;
    player->Load(url);
    EXPECT_TRUE(events.empty()) << "the error comes through the frame loop";
    EXPECT_TRUE(Await("error"));
    RunFramesFor(runtime, 100ms);
    EXPECT_EQ(events, std::vector<std::string>{"error"});
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.lines()[0].text.starts_with("VideoPlayer: the address " + url + " is refused: "))
        << log.lines()[0].text;
  }
  events.clear();
  player->Load("file://" + folder + "/video.mp4");
  EXPECT_TRUE(Ready());
}

// An http playlist may name only network segments and keys: a local file it lists is refused by
// the protocols allowed to what an http address opens, though the address check would let the
// file itself play (the key has a name ffmpeg's own check of extensions lets through), and the
// protocols are ours, narrower than mpv's own for network streams. Nothing of the local segment
// is shown; the key's network segment (not encrypted here) may play once mpv
// reads the playlist as a plain list, but without the key.
TEST_F(VideoPlayerTest, AnHttpPlaylistThatListsALocalSegmentOrKeyPlaysNothingOfIt) {
  testing::TempDir root;
  std::filesystem::copy_file(testing::MediaHostSettings().mediaFolder + "/vod-00.ts", root / "vod-00.ts");
  std::ofstream(root / "key.ts") << "0123456789abcdef";
  runtime.SetService(std::make_shared<MediaAddress>(root.path()));
  const std::string segment = "file://" + (root / "vod-00.ts").string();
  const std::string playlist_head = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-PLAYLIST-TYPE:VOD\n";
  const std::string local_segment = playlist_head + "#EXTINF:2.0,\n" + segment + "\n#EXT-X-ENDLIST\n";
  const std::string local_key = playlist_head + "#EXT-X-KEY:METHOD=AES-128,URI=\"file://" + (root / "key.ts").string() +
                                "\"\n#EXTINF:2.0,\n" + media.Url("vod-00.ts") + "\n#EXT-X-ENDLIST\n";
  hostcommon::HostServer server([&](httplib::Server& s) {
    s.Get("/segment.m3u8", [&](const httplib::Request&, httplib::Response& response) {
      response.set_content(local_segment, "application/vnd.apple.mpegurl");
    });
    s.Get("/key.m3u8", [&](const httplib::Request&, httplib::Response& response) {
      response.set_content(local_key, "application/vnd.apple.mpegurl");
    });
  });
  server.Start();
  for (const char* path : {"/segment.m3u8", "/key.m3u8"}) {
    SCOPED_TRACE(path);
    events.clear();
    engine::LogCapture log;
    player->Load("http://127.0.0.1:" + std::to_string(server.port()) + path);
    player->Play();
    EXPECT_TRUE(RunFramesUntil(runtime, [&] {
      return std::any_of(events.begin(), events.end(), [](const std::string& e) { return e == "error" || e == "ended"; });
    })) << ::testing::PrintToString(events);
    if (std::string(path) == "/segment.m3u8") {
      EXPECT_EQ(player->framesOfCurrentAddress(), 0);
      // mpv then reads the playlist as a plain list, and refuses its local entry.
      EXPECT_TRUE(log.Contains("Refusing to load potentially unsafe URL from a playlist"));
    }
    EXPECT_TRUE(log.Contains("Protocol 'file' not on whitelist 'http,https,tcp,tls,crypto'"))
        << ::testing::PrintToString(log.Texts());
  }
}

TEST_F(VideoPlayerTest, ATruncatedFileEndsWhereItsDataEnds) {
  player->Load(media.Url("truncated.mp4"));
  ASSERT_TRUE(Ready());
  // Starts one second before the middle. With a duration of 20000 ms that is 9000, and the
  // position must end below 15000.
  player->Seek(TestMedia::kDurationMs / 2 - 1000);
  player->Play();
  // The first event is ready; the second may be either ended or error, as both are accepted ways
  // to report that the data ran out.
  ASSERT_TRUE(RunFramesUntil(runtime, [&] { return events.size() == 2; }));
  EXPECT_TRUE(events.back() == "ended" || events.back() == "error") << events.back();
  EXPECT_LT(player->position(), TestMedia::kDurationMs * 3 / 4);
}

TEST_F(VideoPlayerTest, AStalledAddressHoldsNoFrameAndALaterLoadReplacesIt) {
  player->Load(media.Url("stall.mp4"));
  int frames = 0;
  RunFramesFor(runtime, 1s);
  // The predicate counts its own calls and stops at 20. A loop blocked by the stalled address
  // would reach the 2 s limit with fewer.
  RunFramesUntil(runtime, [&] { return ++frames == 20; }, 2s);
  EXPECT_EQ(frames, 20) << "frames run while the address stalls";
  EXPECT_TRUE(events.empty());

  // Replaced before a single frame has run, so the error this address would cause must not surface
  // later.
  player->Load(media.Url("missing.mp4"));
  player->Load(media.Url("video.mp4"));
  ASSERT_TRUE(Ready());
  RunFramesFor(runtime, 500ms);
  EXPECT_EQ(events, std::vector<std::string>{"ready " + std::to_string(player->duration())})
      << "nothing of the replaced addresses is reported";
}

TEST_F(VideoPlayerTest, AStoppedAddressReportsNothingMore) {
  player->Load(media.Url("video.mp4"));
  player->Stop();
  // Leaves time for a late ready or error to show up, since an empty list right after Stop would
  // prove nothing.
  RunFramesFor(runtime, 1500ms);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(player->position(), 0);
}

// The same fixture without a GlContext in its runtime.
class HeadlessVideoPlayerTest : public VideoPlayerTest {
 protected:
  HeadlessVideoPlayerTest() : VideoPlayerTest(false) {}
};

TEST_F(HeadlessVideoPlayerTest, WithoutAGlContextTheVideoPlaysUndrawn) {
  player->Load(media.Url("video.mp4"));
  ASSERT_TRUE(Ready());
  // Starting near the end keeps the wait for ended short.
  player->Seek(19000);
  player->Play();
  EXPECT_TRUE(Await("ended"));
  EXPECT_EQ(player->renderCount(), 0);
  EXPECT_EQ(player->framebuffer(), nullptr);
}

}  // namespace
}  // namespace vitrina::media
