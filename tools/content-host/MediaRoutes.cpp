/*
 * Answers media requests from files held in memory and from names worked out per request. The
 * constructor fills `files_` and adds the broken variants; `Install` then maps the "/media/" and
 * "/streams/" addresses onto `Serve`, which picks a reply by name and logs it. `files_` is only
 * read after construction, so handlers on several threads share it without a lock. The handlers
 * capture `this`, so the object must outlive the server they are installed on.
 */
#include "content-host/MediaRoutes.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "content-host/TestMedia.h"

namespace vitrina::contenthost {

namespace {

std::string ContentType(const std::string& name) {
  if (name.ends_with(".m3u8")) return "application/vnd.apple.mpegurl";
  if (name.ends_with(".ts")) return "video/mp2t";
  if (name.ends_with(".mp4")) return "video/mp4";
  return "text/plain";
}

// Two-digit padding matches the keys in `files_`: index 3 gives "vod-03.ts".
std::string SegmentName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "vod-%02d.ts", index);
  return name;
}

// `prefix` "N.ts" -> N; -1 for anything else.
long long LiveSegment(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(".ts")) return -1;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 3);
  // At most 12 digits, so `stoll` cannot overflow; "live-.ts" and "live-1a.ts" give -1.
  if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoll(digits);
}

}  // namespace

MediaRoutes::MediaRoutes(const std::filesystem::path& folder, hostcommon::RequestLog& log, const hostcommon::HostServer& server)
    : files_(TestMedia::Load(folder)), log_(log), server_(server) {
  if (!files_.contains("video.mp4") || !files_.contains("vod.m3u8")) {
    throw std::runtime_error("test media: " + folder.string() + " lacks video.mp4 or vod.m3u8");
  }
  // The reference stays valid while entries are added below, since inserting into a `std::map`
  // moves no existing element.
  const std::string& mp4 = files_.at("video.mp4");
  files_["truncated.mp4"] = mp4.substr(0, mp4.size() / 2);
  files_["not-media.mp4"] = "This is not a video.\n";
  std::string gaps = files_.at("vod.m3u8");
  // The search resumes at the replaced text, and as "gone-" does not contain "vod-", the loop ends
  // after the last segment name.
  for (std::size_t at = gaps.find("vod-"); at != std::string::npos; at = gaps.find("vod-", at)) {
    gaps.replace(at, 4, "gone-");
  }
  files_["gaps.m3u8"] = gaps;
  files_.erase("complete");
}

void MediaRoutes::Install(httplib::Server& server) {
  server.Get(R"(/media/([A-Za-z0-9._-]+))", [this](const httplib::Request& request, httplib::Response& response) {
    Serve(request.matches[1], request, response);
  });
  server.Get(R"(/streams/[A-Za-z0-9_-]+/[A-Za-z0-9_-]+\.mp4)",
             [this](const httplib::Request& request, httplib::Response& response) {
               Serve("video.mp4", request, response);
             });
  server.Get(R"(/streams/[A-Za-z0-9_-]+/hls/index\.m3u8)",
             [this](const httplib::Request& request, httplib::Response& response) {
               Serve("vod.m3u8", request, response);
             });
  server.Get(R"(/streams/[A-Za-z0-9_-]+/hls/(vod-[0-9]+\.ts))",
             [this](const httplib::Request& request, httplib::Response& response) {
               Serve(request.matches[1], request, response);
             });
}

// With 10 segments of 2000 ms, 25000 ms gives newest 12 and first 10: segments 10 to 12 are
// listed, with a discontinuity tag before 10 and a sequence of (10 - 1) / 10 = 0. At 27000 ms
// first is 11, that tag has slid out of the window, and the sequence becomes 10 / 10 = 1.
std::string MediaRoutes::LivePlaylist(std::chrono::milliseconds elapsed, const std::string& segmentPrefix) const {
  const long long newest = elapsed.count() / TestMedia::kSegmentMs;
  // Until three segments exist the window starts at 0: at 3000 ms it lists only 0 and 1.
  const long long first = newest >= kLiveWindow - 1 ? newest - (kLiveWindow - 1) : 0;
  const long long discontinuities = first > 0 ? (first - 1) / TestMedia::kSegments : 0;
  std::ostringstream out;
  out << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" << TestMedia::kSegmentMs / 1000 << "\n"
      << "#EXT-X-MEDIA-SEQUENCE:" << first << "\n#EXT-X-DISCONTINUITY-SEQUENCE:" << discontinuities << "\n";
  for (long long n = first; n <= newest; ++n) {
    if (n > 0 && n % TestMedia::kSegments == 0) out << "#EXT-X-DISCONTINUITY\n";
    out << "#EXTINF:" << TestMedia::kSegmentMs / 1000 << ".000000,\n" << segmentPrefix << n << ".ts\n";
  }
  return out.str();
}

void MediaRoutes::Serve(const std::string& name, const httplib::Request& request, httplib::Response& response) {
  const std::string path = kPrefix + name;
  std::string outcome;
  const std::string& mp4 = files_.at("video.mp4");
  if (name == "stall.mp4" || LiveSegment(name, "stall-live-") >= 0) {
    response.status = 200;
    server_.Stall(response, mp4.size());
    outcome = "stalled";
  } else if (name == "stall-midway.mp4") {
    response.status = 200;
    server_.Stall(response, mp4.size(), mp4.substr(0, mp4.size() / kStallMidwayShare));
    outcome = "stalled midway";
  } else if (name == "live.m3u8" || name == "stall-live.m3u8") {
    // A steady clock keeps the window from jumping when the system time is changed.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    response.set_content(LivePlaylist(elapsed, name == "live.m3u8" ? "live-" : "stall-live-"), ContentType(name));
    outcome = "200";
  } else if (const long long live = LiveSegment(name, "live-"); live >= 0) {
    // Segment 23 is sent as "vod-03.ts". The number is not checked against the current window, so
    // a player that lags behind still gets its segment.
    response.set_content(files_.at(SegmentName(static_cast<int>(live % TestMedia::kSegments))), ContentType(name));
    outcome = "200";
  } else if (auto it = files_.find(name); it != files_.end()) {
    // The whole file is set even for a range request; httplib cuts out the range after the handler
    // returns, so "206" here is only the text for the log.
    response.set_content(it->second, ContentType(name));
    outcome = request.ranges.empty() ? "200" : "206";
  } else {
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    outcome = "404";
  }
  // `Stall` only installs a content provider and returns, so a stalled request is logged here at
  // once, not when its stall ends.
  log_.Record(path, "", "GET " + path + " -> " + outcome);
}

}  // namespace vitrina::contenthost
