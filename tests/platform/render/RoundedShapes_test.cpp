/*
 * Checks how rounded corners, margins and a slider's handle come out as pixels. Each test puts
 * elements on the fixture's runtime, calls Step so that a frame is drawn, and then samples the red
 * channel at points worked out by hand from the shape's geometry. Pixels sampled before a Step
 * would not show the new shapes. Where an edge cuts through pixels, the tests ask for some partial
 * value rather than an exact one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextureUploader.h"

namespace vitrina::render {
namespace {

using engine::Element;

// White shapes on the black of a 200 x 200 headless screen, read back as the red channel.
class RoundedShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.screenSettings().width = 200;
    runtime.screenSettings().height = 200;
    Renderer::Options options;
    options.headless = true;
    std::string error;
    renderer = Renderer::Install(runtime, options, error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so Red never follows a null
    // renderer.
    ASSERT_NE(renderer, nullptr) << error;
  }
  // Sets no colour: the tests rely on a new ColorRect reading 255 in red.
  Element& Shape(engine::Rect rect, float radius) {
    Element& e = runtime.screen().CreateRoot("shape");
    e.SetRect(rect);
    ui::ColorRect& fill = e.AddComponent<ui::ColorRect>();
    fill.SetCornerRadius(radius);
    return e;
  }
  int Red(int x, int y) { return renderer->PixelAt(x, y)[0]; }
  // The pixels from (x0, y0) one step of (dx, dy) at a time, `n` of them.
  std::vector<int> Line(int x0, int y0, int dx, int dy, int n) {
    std::vector<int> reds;
    for (int i = 0; i < n; ++i) reds.push_back(Red(x0 + i * dx, y0 + i * dy));
    return reds;
  }
  // The limits leave out values close to black or white, so a hard edge that is only slightly off
  // does not count as smooth.
  static bool HasPartlyCovered(const std::vector<int>& reds) {
    for (int r : reds) {
      if (r > 30 && r < 225) return true;
    }
    return false;
  }

  engine::Runtime runtime;
  std::shared_ptr<Renderer> renderer;
};

TEST_F(RoundedShapesTest, ARoundedRectangleCutsItsCornersWithSmoothEdgesAndFillsTheRest) {
  Shape({50, 50, 100, 100}, 20);
  runtime.Step();
  // The arc's centre is (70, 70), 20 in from both sides. This pixel lies about 26 from it, beyond
  // the radius.
  EXPECT_EQ(Red(51, 51), 0) << "the corner is cut";
  EXPECT_EQ(Red(148, 148), 0);
  EXPECT_EQ(Red(100, 100), 255);
  EXPECT_EQ(Red(100, 50), 255) << "the straight sides are whole";
  EXPECT_EQ(Red(50, 100), 255);
  EXPECT_EQ(Red(100, 49), 0);
  EXPECT_EQ(Red(57, 57), 255) << "inside the arc, 19.1 from the corner's centre";
  // Across the arc, 5 rows up, the coverage climbs from nothing through partial values.
  const std::vector<int> across = Line(50, 55, 1, 0, 12);
  // On this row the arc crosses near x = 56.2, which is 70 less the root of 20 * 20 - 14.5 * 14.5,
  // so pixels 50 to 61 start outside and end inside.
  EXPECT_TRUE(HasPartlyCovered(across));
  EXPECT_EQ(across.front(), 0);
  EXPECT_EQ(across.back(), 255);
  for (std::size_t i = 1; i < across.size(); ++i) EXPECT_GE(across[i], across[i - 1]);
}

TEST_F(RoundedShapesTest, ATurnedRoundedRectangleHasSmoothStraightEdgesAndTooLargeARadiusMakesADisc) {
  Element& turned = Shape({40, 40, 120, 120}, 10);
  turned.SetRotation(30);
  runtime.Step();
  int smoothRows = 0;
  // Each row adds 1 or 0. Half of the 20 rows are enough, because the edge may cross a row so near
  // a pixel boundary that no value falls within 31..224.
  for (int y = 90; y < 110; ++y) smoothRows += HasPartlyCovered(Line(0, y, 1, 0, 100));
  EXPECT_GE(smoothRows, 10) << "the slanted left edge";
  EXPECT_EQ(Red(100, 100), 255);
  // Left in place, the first shape's white would show where the disc must leave black.
  runtime.screen().Destroy(turned);

  Shape({50, 50, 100, 100}, 500);
  runtime.Step();
  runtime.Step();
  EXPECT_EQ(Red(100, 100), 255);
  EXPECT_EQ(Red(100, 52), 255) << "the disc reaches the middle of each side";
  EXPECT_EQ(Red(60, 60), 0) << "outside the disc, 56.6 from its centre";
  // The radius of 500 acts as 50, half the side, so the disc's edge crosses this row near x =
  // 59.6, within the sampled 50 to 64.
  EXPECT_TRUE(HasPartlyCovered(Line(50, 70, 1, 0, 15)));
}

TEST_F(RoundedShapesTest, PicturesMarginsAndTheSlidersHandleAreRoundedToo) {
  std::string error;
  // Sixteen bytes make 2 x 2 pixels of four channels, all opaque white.
  const std::vector<std::uint8_t> white(4 * 4, 255);
  std::shared_ptr<const ui::Texture> texture = runtime.Service<ui::TextureUploader>()->UploadRgba8(2, 2, white, error);
  ASSERT_NE(texture, nullptr) << error;
  Element& picture = runtime.screen().CreateRoot("picture");
  picture.SetRect({0, 0, 100, 100});
  ui::Picture& p = picture.AddComponent<ui::Picture>();
  p.SetTexture(texture);
  p.SetCornerRadius(30);
  Element& inset = Shape({100, 0, 100, 100}, 0);
  // Leaves x 110 to 190 and y 20 to 80 filled, which the samples at x = 105, x = 115 and y = 15
  // test from both sides.
  inset.GetComponent<ui::ColorRect>()->SetMargin({10, 20, 10, 20});
  Element& slider = runtime.screen().CreateRoot("slider");
  slider.SetRect({0, 120, 200, 60});
  ui::Slider& s = slider.AddComponent<ui::Slider>();
  s.handleColor = {1, 1, 1, 1};
  // With the track and the fill transparent, the handle alone can light pixels here.
  s.trackColor = s.fillColor = {0, 0, 0, 0};
  s.handleSize = 40;
  runtime.Step();

  EXPECT_EQ(Red(2, 2), 0) << "the picture's corner is cut";
  EXPECT_EQ(Red(50, 50), 255);
  EXPECT_EQ(Red(105, 50), 0) << "in the margin";
  EXPECT_EQ(Red(115, 50), 255);
  EXPECT_EQ(Red(150, 15), 0);
  // The handle: a disc of 40 at the left end, centred in the slider's height.
  EXPECT_EQ(Red(20, 150), 255);
  // The handle spans x 0 to 40 and y 130 to 170. This point is about 25 from its centre (20, 150),
  // beyond the radius of 20.
  EXPECT_EQ(Red(2, 132), 0) << "the handle's box corner";
  EXPECT_EQ(Red(20, 125), 0) << "the slider's room above the handle";
}

}  // namespace
}  // namespace vitrina::render
