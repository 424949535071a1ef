/*
 * Checks the pixels the renderer draws for a video against an independent decode of the same
 * frame. One run taps a cell, then dumps the screen's elements and takes a screenshot; the dump
 * tells where the picture and its controls lie, and ffmpeg scales the first frame to that
 * rectangle. The two pictures are compared block by block, once upright and once upside down. An
 * ffmpeg command must be on the path.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppScreensFixture.h"
#include "support/FileContents.h"
#include "support/MediaHost.h"

namespace vitrina {
namespace {

using testing::Dump;

// An RGB picture, rows from the top.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;

  std::array<double, 3> At(int x, int y) const {
    // Neither coordinate is checked, so callers must stay inside the picture. With a width of 100,
    // pixel (2, 1) starts at byte (100 + 2) * 3 = 306.
    const unsigned char* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return {double(p[0]), double(p[1]), double(p[2])};
  }
};

Rgb ReadPng(const std::filesystem::path& file) {
  Rgb picture;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (data == nullptr) return {};
  picture.pixels.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return picture;
}

// ffmpeg's own decode of the test MP4's first frame, scaled to `width` x `height`.
Rgb FfmpegFirstFrame(int width, int height) {
  testing::TempDir dir;
  const std::string out = (dir / "frame.rgb").string();
  // Raw rgb24 output has no header, so the file is just width * height * 3 bytes, rows from the
  // top.
  const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + testing::MediaHostSettings().mediaFolder +
                              "/video.mp4' -frames:v 1 -vf scale=" + std::to_string(width) + ":" + std::to_string(height) +
                              " -f rawvideo -pix_fmt rgb24 '" + out + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  Rgb frame{width, height, {std::istreambuf_iterator<char>(in), {}}};
  // Catches a missing or cut-short file too: 720 x 405 must give exactly 874800 bytes.
  if (frame.pixels.size() != static_cast<std::size_t>(width) * height * 3) return {};
  return frame;
}

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

Box RectOf(const Dump& dump, const std::string& name) {
  const boost::json::array& r = dump.One(name).at("rect").as_array();
  return {static_cast<int>(std::lround(r[0].to_number<double>())), static_cast<int>(std::lround(r[1].to_number<double>())),
          static_cast<int>(std::lround(r[2].to_number<double>())), static_cast<int>(std::lround(r[3].to_number<double>()))};
}

// Mean absolute difference per channel between `shot` inside `area` and `frame` (of the area's
// size, `flipped` upside down when asked), over blocks of 8 x 8 pixels averaged first, so that
// the two scalers' edges do not count; blocks touching `skip` (the controls over the picture)
// are left out.
double BlockDifference(const Rgb& shot, const Box& area, const Rgb& frame, const std::vector<Box>& skip, bool flipped) {
  constexpr int kBlock = 8;
  double sum = 0;
  int blocks = 0;
  // Whole blocks only: an area 405 high gives 50 rows of blocks, and its last 5 pixel rows are not
  // compared.
  for (int by = 0; by + kBlock <= area.height; by += kBlock) {
    for (int bx = 0; bx + kBlock <= area.width; bx += kBlock) {
      bool covered = false;
      for (const Box& s : skip) {
        // Testing a block's four corners finds an overlap as long as the skipped box is at least 8
        // pixels wide and high.
        covered = covered || s.Contains(area.x + bx, area.y + by) || s.Contains(area.x + bx + kBlock - 1, area.y + by + kBlock - 1) ||
                  s.Contains(area.x + bx + kBlock - 1, area.y + by) || s.Contains(area.x + bx, area.y + by + kBlock - 1);
      }
      if (covered) continue;
      std::array<double, 3> drawn{}, decoded{};
      for (int y = by; y < by + kBlock; ++y) {
        for (int x = bx; x < bx + kBlock; ++x) {
          const auto a = shot.At(area.x + x, area.y + y);
          // `frame` has the area's own size, so it is read without the area's offset; flipped, row
          // 0 of a 405-high area is compared with row 404.
          const auto b = frame.At(x, flipped ? area.height - 1 - y : y);
          for (int c = 0; c < 3; ++c) {
            drawn[c] += a[c];
            decoded[c] += b[c];
          }
        }
      }
      for (int c = 0; c < 3; ++c) sum += std::abs(drawn[c] - decoded[c]) / (kBlock * kBlock);
      ++blocks;
    }
  }
  // With no block left to compare, the huge value makes the upright check fail instead of passing
  // on a difference of 0.
  return blocks > 0 ? sum / (blocks * 3.0) : 1e9;
}

// The screen as the renderer draws it: the player screen, ready and paused on the MP4's first
// frame, shows that frame in its picture, the right way up, under its controls.
class PlayerPictureTest : public testing::AppScreensTest {
 protected:
  PlayerPictureTest() {
    StartContentHost(testing::MakeCatalogue(
                         {{"59281", "Noticias", 2}},
                         [](const std::string&) { return std::vector<std::string>(3, "/media/video.mp4"); },
                         [](const std::string& id) { return "/grey/800x452/" + id + ".jpg"; }),
                     testing::MediaHostSettings());
  }
};

TEST_F(PlayerPictureTest, TheRendererDrawsTheVideosFirstFrameInThePlayerArea) {
  const std::string shot = DumpPath("player.png");
  ASSERT_EQ(Run("wait-until-refreshed\nwait 30\ntap-name \"Cell 0\"\nwait 240\ndump " + DumpPath("player.json") +
                    "\nscreenshot " + shot + "\n",
                6000),
            0);
  const Dump dump(dir / "player.json");
  ASSERT_EQ(dump.Param("PlayerArea", "state"), 1) << "ready";
  const Box area = RectOf(dump, "Video");
  // ffmpeg stretches the frame to whatever size it is given, so the comparison alone would not
  // notice a misshapen area.
  EXPECT_NEAR(static_cast<double>(area.width) / area.height, 16.0 / 9.0, 0.02);

  const Rgb screen = ReadPng(shot);
  // Keeps `At` inside the screenshot; a screenshot that could not be read is 0 wide and stops
  // here.
  ASSERT_GT(screen.width, area.x + area.width - 1);
  ASSERT_GT(screen.height, area.y + area.height - 1);
  const Rgb frame = FfmpegFirstFrame(area.width, area.height);
  ASSERT_FALSE(frame.pixels.empty()) << "ffmpeg could not decode the test MP4";
  const std::vector<Box> controls = {RectOf(dump, "Centre"), RectOf(dump, "Controls")};

  const double upright = BlockDifference(screen, area, frame, controls, false);
  // Proves that the measure can tell the two ways up apart: a plain or symmetrical frame would
  // pass the upright check either way.
  const double flipped = BlockDifference(screen, area, frame, controls, true);
  EXPECT_LT(upright, 8.0) << "the picture differs from the decoded frame";
  EXPECT_GT(flipped, 30.0) << "upside down, it would not match either";
}

}  // namespace
}  // namespace vitrina
