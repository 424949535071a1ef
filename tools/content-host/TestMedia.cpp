/*
 * Builds a small set of test media with ffmpeg once and loads it into memory. Load calls Ensure
 * first, which returns at once if the marker file is there; otherwise Make fills a private folder,
 * writing the marker last, and the whole folder is renamed into place. A folder with the marker is
 * therefore a finished set, even if an earlier run was cut short.
 */
#include "content-host/TestMedia.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vitrina::contenthost {

namespace {

constexpr const char* kStamp = "complete";

// Takes args by value because argv points into its strings; the fixed options must be inserted
// before those pointers are taken.
void RunFfmpeg(std::vector<std::string> args) {
  args.insert(args.begin(), {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("test media: ffmpeg cannot be run (is it installed?)");
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // An ffmpeg ended by a signal has no exit status and fails the first test.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("test media: ffmpeg failed");
}

void Make(const std::filesystem::path& out) {
  const std::string seconds = std::to_string(TestMedia::kDurationMs / 1000);
  // 2000 / 1000 * 25 = 50 frames between keyframes. The second command copies the video without
  // encoding and can cut only at keyframes, so this spacing gives even 2-second segments.
  const std::string gop = std::to_string(TestMedia::kSegmentMs / 1000 * TestMedia::kFrameRate);
  RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x360:rate=" + std::to_string(TestMedia::kFrameRate) +
                                      ":duration=" + seconds,
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + seconds,
             "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", gop, "-keyint_min", gop,
             "-sc_threshold", "0", "-c:a", "aac", "-b:a", "64k", "-movflags", "+faststart",
             (out / "video.mp4").string()});
  RunFfmpeg({"-i", (out / "video.mp4").string(), "-c", "copy", "-f", "hls", "-hls_time",
             std::to_string(TestMedia::kSegmentMs / 1000), "-hls_list_size", "0", "-hls_playlist_type", "vod",
             "-hls_segment_filename", (out / "vod-%02d.ts").string(), (out / "vod.m3u8").string()});
  std::ofstream(out / kStamp) << "ok\n";
}

}  // namespace

void TestMedia::Ensure(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (fs::exists(folder / kStamp)) return;
  fs::create_directories(folder.parent_path().empty() ? fs::path(".") : folder.parent_path());
  // Beside the target, so that the rename stays within one file system; the process id keeps
  // concurrent makers apart.
  const fs::path aside = folder.string() + ".making-" + std::to_string(getpid());
  fs::remove_all(aside);
  fs::create_directories(aside);
  try {
    Make(aside);
  } catch (...) {
    fs::remove_all(aside);
    throw;
  }
  std::error_code error;
  fs::rename(aside, folder, error);  // fails when another process moved its set in first
  if (error) fs::remove_all(aside);
  // Judges by the marker instead of the rename error: losing the race is fine, but a non-empty
  // folder without the marker ends here.
  if (!fs::exists(folder / kStamp)) throw std::runtime_error("test media: " + folder.string() + " is incomplete");
}

std::map<std::string, std::string> TestMedia::Load(const std::filesystem::path& folder) {
  Ensure(folder);
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    files[entry.path().filename().string()] = body.str();
  }
  return files;
}

}  // namespace vitrina::contenthost
