#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::contenthost {

// The test media (TestMedia) under "/media/", with byte ranges, and the media faults:
//   "/media/video.mp4", "/media/vod.m3u8" and its "vod-NN.ts" - as made;
//   "/media/live.m3u8" - a live playlist (no end tag) of the last three 2-second segments,
//     a window sliding with the clock from the host's start: segment N is "live-N.ts", the
//     on-demand segment N mod 10, marked as a discontinuity where the loop restarts;
//   "/media/truncated.mp4" - the first half of the MP4;
//   "/media/gaps.m3u8" - an on-demand playlist naming segments the host does not have;
//   "/media/not-media.mp4" - a text body;
//   "/media/stall.mp4" - headers, then nothing until the host stops;
//   "/media/stall-midway.mp4" - headers and the first kStallMidwayShare of the MP4 (a few seconds
//     of it), then nothing until the host stops;
//   "/media/stall-live.m3u8" - the live playlist, naming segments "stall-live-N.ts" that send
//     headers, then nothing until the host stops;
//   any other name - 404.
// The generated catalogue's stream addresses play them too: "/streams/ID/NAME.mp4" is the MP4,
// "/streams/ID/hls/index.m3u8" the on-demand playlist and its segments beside it.
// Every request is counted in the log under "/media/NAME" (streams under the name served).
class MediaRoutes {
 public:
  static constexpr const char* kPrefix = "/media/";
  static constexpr int kLiveWindow = 3;
  // The share of the MP4 that "stall-midway.mp4" sends before it stalls: one part in this many.
  static constexpr std::size_t kStallMidwayShare = 8;

  // Loads (making them first if needed) the media of `folder`. Throws std::runtime_error.
  MediaRoutes(const std::filesystem::path& folder, hostcommon::RequestLog& log, const hostcommon::HostServer& server);

  void Install(httplib::Server& server);

  // The live playlist as served `elapsed` after the host's start, its segments named
  // `segmentPrefix` N ".ts".
  std::string LivePlaylist(std::chrono::milliseconds elapsed, const std::string& segmentPrefix = "live-") const;

 private:
  void Serve(const std::string& name, const httplib::Request& request, httplib::Response& response);

  std::map<std::string, std::string> files_;
  hostcommon::RequestLog& log_;
  const hostcommon::HostServer& server_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vitrina::contenthost
