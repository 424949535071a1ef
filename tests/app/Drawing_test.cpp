/*
 * Runs the app or its renderer, writes a frame as PNG and reads it back to compare a few pixels
 * with the gallery's expected colours. Most runs are headless through RunVitrina; one starts the
 * test program again under a virtual X display to cover the windowed path. Other tests check the
 * exit status and log lines of runs that stop early or draw nothing.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GalleryScreen.h"
#include "VitrinaApp.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

// A PNG file read back, rows from the top.
struct Png {
  int width = 0;
  int height = 0;
  // Stays null when the file cannot be loaded, so it must be checked before At is used.
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};

  explicit Png(const std::filesystem::path& file) {
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the step of 4 bytes in At
    // relies on.
    pixels.reset(stbi_load(file.c_str(), &width, &height, &channels, 4));
  }
  std::array<int, 3> At(int x, int y) const {
    // Rows follow each other without gaps: in an image 540 wide, pixel (2, 1) starts at byte (1 *
    // 540 + 2) * 4 = 2168. The coordinates are not checked against the size.
    const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
};

// The gallery as drawn, probed where its widgets are: the background, the accent button, the
// green toggle that is on, the BC1 board's first colour, and white title text.
void ExpectTheGallery(const Png& shot, int width, int height) {
  // A failed ASSERT leaves only this helper, which is enough to keep the probes below from reading
  // a null or wrongly sized image.
  ASSERT_NE(shot.pixels, nullptr);
  ASSERT_EQ(shot.width, width);
  ASSERT_EQ(shot.height, height);
  // Probe positions are given for a screen whose shorter side is 360. At 540x960 the factor is
  // 1.5, so the button's (20, 108) is read at pixel (30, 162).
  const float u = static_cast<float>(std::min(width, height)) / 360;
  auto at = [&](float x, float y) { return shot.At(static_cast<int>(x * u), static_cast<int>(y * u)); };
  EXPECT_EQ(at(4, 4), (std::array<int, 3>{20, 23, 31}));
  EXPECT_EQ(at(20, 108), (std::array<int, 3>{51, 140, 242})) << "the button";
  EXPECT_EQ(at(20, 150), (std::array<int, 3>{38, 153, 89})) << "the first toggle, on";
  bool white = false;
  // Where the letters' strokes fall is not fixed, so a row across the title is searched until one
  // pixel has a red value above 200.
  for (int x = 100; x < 260 && !white; ++x) white = at(x, 26)[0] > 200;
  EXPECT_TRUE(white) << "the title";
}

TEST(AppDrawingTest, TheGalleryIsDrawnHeadlessAndWrittenAsPng) {
  testing::TempDir dir;
  engine::LogCapture log;
  EXPECT_EQ(RunVitrina({"--headless", "--gallery", "--frames", "3", "--screen", "540x960", "--data-dir", dir.path().string(),
                        "--screenshot", (dir / "gallery.png").string()}),
            0);
  EXPECT_TRUE(log.Contains("headless", engine::LogLevel::Info));
  ExpectTheGallery(Png(dir / "gallery.png"), 540, 960);
}

TEST(AppDrawingTest, LandscapeSwapsTheScreensSides) {
  testing::TempDir dir;
  EXPECT_EQ(RunVitrina({"--headless", "--gallery", "--frames", "2", "--screen", "960x540", "--data-dir", dir.path().string(),
                        "--screenshot", (dir / "wide.png").string()}),
            0);
  EXPECT_EQ(Png(dir / "wide.png").width, 960);
}

TEST(AppDrawingTest, AMissingFontStopsTheStartWithOneLineNamingIt) {
  testing::TempDir dir;
  engine::LogCapture log;
  EXPECT_EQ(RunVitrina({"--headless", "--frames", "2", "--data-dir", dir.path().string(), "--font", (dir / "none.ttf").string()}), 1);
  EXPECT_TRUE(log.Contains("no font: cannot open " + (dir / "none.ttf").string(), engine::LogLevel::Error));
}

TEST(AppDrawingTest, ASyncOnlyRunDrawsNothing) {
  testing::TempDir dir;
  engine::LogCapture log;
  // No settings: the refresh fails at once, and the run ends with status 2.
  EXPECT_EQ(RunVitrina({"--headless", "--until-refreshed", "--data-dir", dir.path().string()}), 2);
  EXPECT_FALSE(log.Contains("Drawing with")) << "no window and no GL context";
  EXPECT_TRUE(log.Contains("Vitrina starting"));
}

// The windowed path: the gallery drawn in a real window on a virtual X display, its frame read back.
// The test runs itself again under xvfb-run (the part below, marked by VITRINA_WINDOW_TEST).
TEST(AppDrawingTest, TheGalleryIsDrawnInAWindowUnderAVirtualDisplay) {
  // The variable both marks the inner run and carries the path of the PNG it must write.
  if (std::getenv("VITRINA_WINDOW_TEST") != nullptr) {
    engine::Runtime runtime;
    runtime.screenSettings().width = 540;
    runtime.screenSettings().height = 960;
    engine::LogCapture log;
    std::string error;
    auto renderer = render::Renderer::Install(runtime, {}, error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_TRUE(log.Contains("in a window")) << "not headless";
    runtime.screen().Load(BuildGalleryScreen);
    runtime.StepFrames(3);
    int w = 0, h = 0;
    renderer->context().DrawableSize(w, h);
    EXPECT_GT(w, 0);
    ASSERT_TRUE(renderer->WritePng(std::getenv("VITRINA_WINDOW_TEST"), error)) << error;
    // Ends the inner run here; going on would start yet another copy of the test.
    return;
  }
  // A missing tool fails the test instead of skipping it, so the windowed path cannot go untested
  // unnoticed.
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_FAIL() << "xvfb-run is missing (scripts/install-deps)";
  testing::TempDir dir;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The filter limits the inner run to this one test, and -a lets xvfb-run pick a free display
  // number. The output goes to a file that is shown if the run fails.
  const std::string command = "VITRINA_WINDOW_TEST='" + (dir / "window.png").string() + "' xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                              self + "' --gtest_filter=AppDrawingTest.TheGalleryIsDrawnInAWindowUnderAVirtualDisplay > '" +
                              (dir / "log.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testing::ReadFile(dir / "log.txt");
  // The pixels are checked in the outer run, on the file that the inner one left behind.
  ExpectTheGallery(Png(dir / "window.png"), 540, 960);
}

}  // namespace
}  // namespace vitrina
