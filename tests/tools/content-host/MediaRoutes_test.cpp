#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>

#include "content-host/MediaRoutes.h"
#include "content-host/TestMedia.h"
#include "support/MediaHost.h"

namespace vitrina::contenthost {
namespace {

using namespace std::chrono_literals;

// Opened as binary so that the bytes match what the host sends. A missing file gives an empty
// string, not an error.
std::string FileOf(const std::string& name) {
  std::ifstream in(testing::MediaHostSettings().mediaFolder + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MediaRoutesTest : public ::testing::Test {
 protected:
  // The client's initialiser reads the port from this member, so the media host must be declared
  // first.
  testing::MediaHost media;
  httplib::Client client{"127.0.0.1", media.host().port()};
};

TEST_F(MediaRoutesTest, TheMediaAreServedWholeAndByByteRanges) {
  const std::string mp4 = FileOf("video.mp4");
  // Rules out an empty string from a missing file, which could match an empty reply, and makes
  // sure the ranges asked for below lie inside the video.
  ASSERT_GT(mp4.size(), 100000u);
  auto whole = client.Get("/media/video.mp4");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
  EXPECT_EQ(whole->body, mp4);

  auto range = client.Get("/media/video.mp4", {{"Range", "bytes=1000-1999"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  EXPECT_EQ(range->body, mp4.substr(1000, 1000));
  // A range without a start asks for the last 500 bytes, not for the bytes from 0 to 500.
  auto tail = client.Get("/media/video.mp4", {{"Range", "bytes=-500"}});
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->body, mp4.substr(mp4.size() - 500));
  // Range requests count like whole ones: one full and two partial requests make 3.
  EXPECT_EQ(media.host().RequestCount("/media/video.mp4"), 3);
}

TEST_F(MediaRoutesTest, TheOnDemandPlaylistHasTenSegmentsOfTwoSecondsAndAnEnd) {
  auto playlist = client.Get("/media/vod.m3u8");
  ASSERT_TRUE(playlist);
  const std::string& text = playlist->body;
  int segments = 0;
  // Each search begins one character past the last match, so the loop moves on and ends at npos.
  for (std::size_t at = text.find("#EXTINF:2.0"); at != std::string::npos; at = text.find("#EXTINF:2.0", at + 1)) {
    ++segments;
  }
  EXPECT_EQ(segments, TestMedia::kSegments) << text;
  EXPECT_NE(text.find("#EXT-X-ENDLIST"), std::string::npos);
  // Segments are numbered from 00, so 09 is the last of the ten.
  auto segment = client.Get("/media/vod-09.ts");
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->status, 200);
  EXPECT_EQ(segment->body.substr(0, 1), "G") << "an MPEG-TS packet begins with its sync byte";
}

TEST_F(MediaRoutesTest, TheCataloguesStreamAddressesPlayTheTestMedia) {
  EXPECT_EQ(client.Get("/streams/100042/sd.mp4")->body, FileOf("video.mp4"));
  EXPECT_EQ(client.Get("/streams/100042/hls/index.m3u8")->body, FileOf("vod.m3u8"));
  EXPECT_EQ(client.Get("/streams/100042/hls/vod-03.ts")->body, FileOf("vod-03.ts"));
  // The target climbs out of the stream's folder towards a file that /media/ does serve, and must
  // still be refused.
  EXPECT_EQ(client.Get("/streams/100042/hls/../../media/video.mp4")->status, 404);
}

TEST_F(MediaRoutesTest, TheFaultsAre404sATruncatedFileAPlaylistOfMissingSegmentsAndNotMedia) {
  EXPECT_EQ(client.Get("/media/missing.mp4")->status, 404);
  // The slash is percent-encoded, so the climb shows only after decoding. The check has to hold
  // for the decoded name.
  EXPECT_EQ(client.Get("/media/..%2Fcomplete")->status, 404);
  EXPECT_EQ(client.Get("/media/truncated.mp4")->body, FileOf("video.mp4").substr(0, FileOf("video.mp4").size() / 2));
  const std::string gaps = client.Get("/media/gaps.m3u8")->body;
  // The playlist itself loads, but the segments it names answer 404, so a player fails one step
  // later than with a missing playlist.
  EXPECT_NE(gaps.find("gone-00.ts"), std::string::npos);
  EXPECT_EQ(gaps.find("vod-"), std::string::npos);
  EXPECT_EQ(client.Get("/media/gone-00.ts")->status, 404);
  EXPECT_EQ(client.Get("/media/not-media.mp4")->get_header_value("Content-Type"), "video/mp4");
}

// The segment names of a playlist, in order.
std::vector<std::string> Segments(const std::string& playlist) {
  std::vector<std::string> names;
  std::istringstream lines(playlist);
  for (std::string line; std::getline(lines, line);) {
    // Lines that start with "#" are tags or comments; whatever else is not blank is a segment
    // name.
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

// The stalls: headers and nothing (the MP4, a live playlist's segments), or the first part of
// the MP4 and then nothing.
TEST_F(MediaRoutesTest, AStallSendsHeadersAndThenNothing) {
  client.set_read_timeout(1, 0);
  const std::string mp4 = FileOf("video.mp4");
  const std::string playlist = client.Get("/media/stall-live.m3u8")->body;
  const std::vector<std::string> segments = Segments(playlist);
  ASSERT_FALSE(segments.empty()) << playlist;
  EXPECT_TRUE(segments.front().starts_with("stall-live-")) << playlist;
  const struct {
    std::string path;
    std::string received;
  } cases[] = {
      {"/media/stall.mp4", ""},
      {"/media/" + segments.front(), ""},
      {"/media/stall-midway.mp4", mp4.substr(0, mp4.size() / MediaRoutes::kStallMidwayShare)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    auto stalled = client.Get(c.path, [&](const char* data, std::size_t length) {
      body.append(data, length);
      return true;
    });
    EXPECT_FALSE(stalled);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_TRUE(body == c.received) << body.size() << " bytes";
  }
}

TEST_F(MediaRoutesTest, TheLiveWindowSlidesWithTheClockAndMarksWhereTheLoopRestarts) {
  // Segments last 2 s and the window holds at most three, ending with the current one. At 9000 ms
  // that is 9000 / 2000 = 4, so segments 2 to 4 are listed and the sequence number is 2. At 21000
  // ms it is 10, the first past the ten recorded segments, so the loop restarts inside the window
  // and the discontinuity is marked.
  const struct {
    std::chrono::milliseconds elapsed;
    std::vector<std::string> segments;
    const char* sequence;
    bool discontinuity;
  } cases[] = {
      {0ms, {"live-0.ts"}, "#EXT-X-MEDIA-SEQUENCE:0\n", false},
      {5000ms, {"live-0.ts", "live-1.ts", "live-2.ts"}, "#EXT-X-MEDIA-SEQUENCE:0\n", false},
      {9000ms, {"live-2.ts", "live-3.ts", "live-4.ts"}, "#EXT-X-MEDIA-SEQUENCE:2\n", false},
      {21000ms, {"live-8.ts", "live-9.ts", "live-10.ts"}, "#EXT-X-MEDIA-SEQUENCE:8\n", true},
  };
  hostcommon::RequestLog log(false);
  // This server is not started; it is there because MediaRoutes is built with one. The playlist is
  // asked for directly.
  hostcommon::HostServer server({});
  MediaRoutes routes(testing::MediaHostSettings().mediaFolder, log, server);
  for (const auto& c : cases) {
    const std::string text = routes.LivePlaylist(c.elapsed);
    EXPECT_EQ(Segments(text), c.segments) << text;
    EXPECT_NE(text.find(c.sequence), std::string::npos) << text;
    // An end tag would tell a player that the stream is finished, and it would stop reloading the
    // playlist.
    EXPECT_EQ(text.find("#EXT-X-ENDLIST"), std::string::npos);
    // The line break is part of the search because the HLS tag for the discontinuity sequence
    // number begins with the same words.
    EXPECT_EQ(text.find("#EXT-X-DISCONTINUITY\n") != std::string::npos, c.discontinuity) << text;
  }
  auto served = client.Get("/media/live.m3u8");
  ASSERT_TRUE(served);
  // Holds while the host is still within its first 2 s segment, so slow steps must not be put
  // before this request.
  EXPECT_EQ(Segments(served->body), std::vector<std::string>{"live-0.ts"}) << "a host just started";
  // Live numbers keep rising while the content wraps round: 10 % 10 is 0, so live-10 has the bytes
  // of vod-00.
  EXPECT_EQ(client.Get("/media/live-10.ts")->body, client.Get("/media/vod-00.ts")->body);
}

}  // namespace
}  // namespace vitrina::contenthost
