#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vitrina::contenthost {

// Small test media made with ffmpeg from its built-in sources (a test pattern with a running
// timestamp, 640 × 360 at 25 frames per second, and a 440 Hz tone), kept in a folder so they are
// made once:
//   "video.mp4"      - 20 s, H.264 and AAC, a keyframe every 2 s, the index at the front;
//   "vod.m3u8"       - the same as an on-demand HLS playlist of ten 2-second segments "vod-NN.ts".
class TestMedia {
 public:
  static constexpr int kDurationMs = 20000;
  static constexpr int kSegmentMs = 2000;
  static constexpr int kSegments = kDurationMs / kSegmentMs;
  static constexpr int kFrameRate = 25;

  // Makes the media in `folder` unless a complete set is there already. Safe when several
  // processes do it at once: each makes its own set aside and the first to finish moves it in.
  // Throws std::runtime_error when ffmpeg cannot be run or fails.
  static void Ensure(const std::filesystem::path& folder);

  // Ensure, then every file of the folder by name.
  static std::map<std::string, std::string> Load(const std::filesystem::path& folder);
};

}  // namespace vitrina::contenthost
