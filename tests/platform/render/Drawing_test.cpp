/*
 * Builds small element trees on a headless 200 by 200 screen, steps the runtime and checks what
 * was drawn, by reading pixels back or by the renderer's own figures such as draw calls, quads,
 * frames drawn and the area drawn. A change to an element or a queued input shows in the picture
 * after the next Step, so the tests change, step and then look. Element rectangles and pixel reads
 * count from the lower left with y up, and a child's rectangle is relative to its parent's
 * lower-left corner. The tests at the end push SDL events instead, whose window coordinates count
 * from the top left, and look at the input, taps and text that come of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <stb_dxt.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Spinner.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextureUploader.h"
#include "platform/ui/Toggle.h"

namespace vitrina::render {
namespace {

using engine::Color;
using engine::Element;
using Pixel = std::array<std::uint8_t, 4>;

// A 200x200 headless screen, drawn by a real frame of the runtime and read back.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  // Sets the screen size before installing the renderer and forces headless whatever the caller
  // passed. ASSERT_NE returns from this helper alone, but a fatal failure during SetUp makes
  // GoogleTest skip the test body, so the tests may use `renderer` without checking it.
  void Start(const Renderer::Options& options) {
    runtime.screenSettings().width = 200;
    runtime.screenSettings().height = 200;
    Renderer::Options headless = options;
    headless.headless = true;
    std::string error;
    renderer = Renderer::Install(runtime, headless, error);
    ASSERT_NE(renderer, nullptr) << error;
    ui::EventSystem::Install(runtime);
  }

  // Makes a filled element, as a new root when `parent` is null. Roots and siblings draw in the
  // order they are made, so the order of calls in a test decides what covers what.
  Element& Rect(Element* parent, engine::Rect rect, Color color) {
    Element& e = parent != nullptr ? parent->CreateChild("rect") : runtime.screen().CreateRoot("rect");
    e.SetRect(rect);
    e.AddComponent<ui::ColorRect>().SetColor(color);
    return e;
  }
  Pixel At(int x, int y) { return renderer->PixelAt(x, y); }
  // Pixels in the rectangle whose red channel is above 128.
  int LitIn(int x0, int y0, int x1, int y1) {
    // Reads the whole frame back and counts over half-open ranges, so neighbouring rectangles
    // share no pixel. Rows run from the bottom, four bytes a pixel: (3, 2) has its red byte at (2
    // * 200 + 3) * 4 = 1612. The row length is fixed at 200 and nothing is clipped, so the
    // rectangle must lie on a screen that is still 200 wide.
    const std::vector<std::uint8_t> pixels = renderer->ReadPixels();
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) lit += pixels[static_cast<std::size_t>(y * 200 + x) * 4] > 128;
    }
    return lit;
  }

  // Members are destroyed in reverse order, so the fixture lets go of its renderer before the
  // runtime goes.
  engine::Runtime runtime;
  std::shared_ptr<Renderer> renderer;
};

// Compares all four channels, alpha included, and the tolerance is inclusive: 128 with tolerance 2
// accepts 126 to 130. Tolerance 0 is used where nothing at all may have been drawn over the black
// background.
MATCHER_P2(Near, expected, tolerance, "") {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(int(arg[i]) - int(expected[i])) > tolerance) return false;
  }
  return true;
}

TEST_F(DrawingTest, LaterSiblingsDrawOnTopAndOpacityMultipliesDownTheTree) {
  Element& back = Rect(nullptr, {0, 0, 200, 200}, {0, 0, 0, 1});
  Rect(&back, {10, 10, 100, 100}, {1, 0, 0, 1});
  Rect(&back, {60, 60, 100, 100}, {0, 1, 0, 1});
  // Half-opaque white over black gives 255 * 0.5, about 128, which is what (50, 185) reads, where
  // no child lies on top.
  Element& faded = Rect(&back, {0, 170, 200, 30}, {1, 1, 1, 1});
  faded.SetOpacity(0.5f);
  // Lands at (100, 170) to (200, 200) on screen. Its own 0.5 times the parent's 0.5 leaves a
  // quarter.
  Element& fainter = Rect(&faded, {100, 0, 100, 30}, {1, 1, 1, 1});
  fainter.SetOpacity(0.5f);
  Rect(&back, {180, 0, 20, 20}, {1, 1, 1, 1}).SetActive(false);
  runtime.Step();

  EXPECT_THAT(At(30, 30), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(80, 80), Near(Pixel{0, 255, 0, 255}, 1)) << "the later sibling covers the earlier";
  EXPECT_THAT(At(150, 150), Near(Pixel{0, 255, 0, 255}, 1));
  EXPECT_THAT(At(50, 185), Near(Pixel{128, 128, 128, 255}, 2));
  // Over its half-white parent, a quarter-opaque white: 128 + (255 - 128) / 4.
  EXPECT_THAT(At(150, 185), Near(Pixel{160, 160, 160, 255}, 2));
  EXPECT_THAT(At(190, 10), Near(Pixel{0, 0, 0, 255}, 0)) << "inactive elements are not drawn";
}

TEST_F(DrawingTest, AMaskClipsWhatLiesUnderItButNotItsOwnGraphic) {
  Element& view = Rect(nullptr, {50, 50, 100, 100}, {0, 0, 1, 1});
  view.AddComponent<ui::RectMask>();
  // On screen this runs from (10, 70) to (190, 130) while the mask covers (50, 50) to (150, 150),
  // so it sticks out by 40 pixels on the left and on the right. Below y = 70 the mask's own blue
  // stays uncovered, which the check at (55, 60) relies on.
  Element& content = Rect(&view, {-40, 20, 180, 60}, {1, 0, 0, 1});
  Rect(&content, {0, -20, 20, 100}, {0, 1, 0, 1});  // a grandchild reaching out of the mask too
  // A root made after the masked tree and lying outside the mask: it would vanish if the clip were
  // not dropped once the tree is drawn.
  Rect(nullptr, {0, 0, 200, 20}, {1, 1, 0, 1});
  runtime.Step();

  EXPECT_THAT(At(100, 100), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(30, 100), Near(Pixel{0, 0, 0, 255}, 0)) << "content left of the mask is cut";
  EXPECT_THAT(At(170, 100), Near(Pixel{0, 0, 0, 255}, 0));
  EXPECT_THAT(At(55, 60), Near(Pixel{0, 0, 255, 255}, 1)) << "the mask's own graphic shows";
  EXPECT_THAT(At(60, 45), Near(Pixel{0, 0, 0, 255}, 0)) << "the grandchild is cut below the mask";
  EXPECT_THAT(At(100, 10), Near(Pixel{255, 255, 0, 255}, 1)) << "later roots draw unclipped";
}

TEST_F(DrawingTest, AMaskOnARotatedElementClipsToTheRotatedRectangle) {
  // A 100 x 100 mask about (100, 100) turned 45 degrees: a diamond, |dx| + |dy| <= 70.7, inside an
  // upright box from 29.3 to 170.7. Its content reaches well past it on every side.
  Element& mask = runtime.screen().CreateRoot("mask");
  mask.SetRect({50, 50, 100, 100});
  mask.SetRotation(45);
  mask.AddComponent<ui::RectMask>();
  Rect(&mask, {-50, -50, 200, 200}, {1, 0, 0, 1});
  runtime.Step();

  // Beside the left corner: just inside (|dx| + |dy| = 66) and just outside (74) the diamond, both
  // inside its upright box.
  EXPECT_THAT(At(40, 106), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(40, 114), Near(Pixel{0, 0, 0, 255}, 0)) << "clipped to the rotated rectangle, not its upright box";
  EXPECT_THAT(At(36, 36), Near(Pixel{0, 0, 0, 255}, 0)) << "the upright box's corner";
  EXPECT_THAT(At(100, 166), Near(Pixel{255, 0, 0, 255}, 1)) << "just under the top corner";

  // A turned mask inside it, then a fill after it over the whole outer mask: once the inner mask's
  // subtree is drawn, what follows clips to the outer one alone again.
  Element& inner = mask.CreateChild("inner");
  // Centred in the outer mask, so its centre is also (100, 100) on screen. Its corners lie 15 *
  // 1.414, about 21, from there, so a point 30 away such as (100, 130) is outside it however it is
  // turned.
  inner.SetRect({35, 35, 30, 30});
  inner.SetRotation(30);
  inner.AddComponent<ui::RectMask>();
  Rect(&inner, {-100, -100, 230, 230}, {0, 1, 0, 1});
  // Exactly the outer mask's rectangle, so it fills the whole diamond. If the inner clip were
  // still in force, (40, 106) would stay red.
  Rect(&mask, {0, 0, 100, 100}, {0, 0, 1, 1});
  Rect(nullptr, {0, 0, 20, 20}, {1, 1, 0, 1});
  runtime.Step();
  EXPECT_THAT(At(100, 100), Near(Pixel{0, 0, 255, 255}, 1)) << "the later fill covers the inner mask's place";
  EXPECT_THAT(At(40, 106), Near(Pixel{0, 0, 255, 255}, 1));
  EXPECT_THAT(At(40, 114), Near(Pixel{0, 0, 0, 255}, 0));
  EXPECT_THAT(At(10, 10), Near(Pixel{255, 255, 0, 255}, 1)) << "a later root draws unclipped";

  // Without the later fill the inner mask's content shows inside it and nowhere outside it.
  runtime.screen().Destroy(mask.child(2));
  runtime.Step();
  EXPECT_THAT(At(100, 100), Near(Pixel{0, 255, 0, 255}, 1));
  EXPECT_THAT(At(100, 130), Near(Pixel{255, 0, 0, 255}, 1)) << "outside the inner mask, inside the outer one";
}

// The graphics start out white, so the colours read back come from the widgets. The three cover a
// plain button, a toggle and a button that cannot be used.
TEST_F(DrawingTest, WidgetsTintTheirGraphicByState) {
  Element& button = Rect(nullptr, {0, 0, 100, 100}, {1, 1, 1, 1});
  ui::Button& b = button.AddComponent<ui::Button>();
  b.normalColor = {1, 0, 0, 1};
  b.pressedColor = {0, 0, 1, 1};
  Element& toggle = Rect(nullptr, {100, 0, 100, 100}, {1, 1, 1, 1});
  ui::Toggle& t = toggle.AddComponent<ui::Toggle>();
  t.normalColor = {0.5f, 0.5f, 0.5f, 1};
  t.onColor = {0, 1, 0, 1};
  Element& off = Rect(nullptr, {0, 100, 100, 100}, {1, 1, 1, 1});
  ui::Button& disabled = off.AddComponent<ui::Button>();
  disabled.SetInteractable(false);
  disabled.disabledColor = {1, 1, 0, 1};

  runtime.Step();
  EXPECT_THAT(At(50, 50), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(150, 50), Near(Pixel{128, 128, 128, 255}, 1));
  EXPECT_THAT(At(50, 150), Near(Pixel{255, 255, 0, 255}, 1));

  // The press is queued and taken up by the next Step, and that same frame must already show the
  // pressed colour. The release uses the same pointer number, 0, so that it ends this press.
  runtime.input().QueuePointer({engine::PointerSample::Phase::Down, 0, {50, 50}});
  t.SetIsOn(true);
  runtime.Step();
  EXPECT_THAT(At(50, 50), Near(Pixel{0, 0, 255, 255}, 1)) << "held down";
  EXPECT_THAT(At(150, 50), Near(Pixel{0, 255, 0, 255}, 1)) << "on";
  runtime.input().QueuePointer({engine::PointerSample::Phase::Up, 0, {50, 50}});
  runtime.Step();
  EXPECT_THAT(At(50, 50), Near(Pixel{255, 0, 0, 255}, 1)) << "released";
}

// A 2x2 RGBA picture (red, green over blue, white) and the same as 8x8 BC1 blocks of one colour
// per 4x4 quarter.
const std::array<Pixel, 4> kQuarters{Pixel{255, 0, 0, 255}, Pixel{0, 255, 0, 255}, Pixel{0, 0, 255, 255}, Pixel{255, 255, 255, 255}};

// Gives four blocks of 8 bytes, 32 in all, for an 8x8 texture. BC1 stores blocks row by row, so
// the order of kQuarters, upper two and then lower two, puts the colours in the same quarters as
// in the 2x2 picture.
std::vector<std::uint8_t> Bc1Quarters() {
  std::vector<std::uint8_t> blocks;
  for (const Pixel& colour : kQuarters) {
    std::array<std::uint8_t, 64> pixels;
    for (int i = 0; i < 16; ++i) std::copy(colour.begin(), colour.end(), pixels.begin() + i * 4);
    std::array<std::uint8_t, 8> block;
    // The third argument, 0, asks for no alpha, which makes stb_dxt write an 8-byte BC1 block.
    // With alpha it would write 16 bytes, past the end of `block`.
    stb_compress_dxt_block(block.data(), pixels.data(), 0, STB_DXT_HIGHQUAL);
    blocks.insert(blocks.end(), block.begin(), block.end());
  }
  return blocks;
}

// Parameter: whether BC1 may stay compressed on the GPU (false: the decoding path).
class PictureDrawingTest : public DrawingTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Replaces the base SetUp rather than adding to it, so that the renderer is installed once, with
  // the parameter already in its options.
  void SetUp() override {
    Renderer::Options options;
    options.compressedTextures = GetParam();
    Start(options);
  }
};

TEST_P(PictureDrawingTest, PicturesShowTheirTopRowAtTheTopInRgbaAndBc1) {
  auto& uploader = *runtime.Service<ui::TextureUploader>();
  std::string error;
  std::vector<std::uint8_t> rgba;
  for (const Pixel& p : kQuarters) rgba.insert(rgba.end(), p.begin(), p.end());
  auto plain = uploader.UploadRgba8(2, 2, rgba, error);
  auto blocks = uploader.UploadBc1(8, 8, Bc1Quarters(), error);
  ASSERT_TRUE(plain && blocks) << error;
  // The texture itself tells which path was taken. Without this check both runs could go through
  // the same path and the pixel checks below would not notice.
  EXPECT_EQ(blocks->compressed(), GetParam());

  Element& left = runtime.screen().CreateRoot("rgba");
  // Taller than wide on purpose: the 2x2 picture is stretched so that a texel covers 50 by 100
  // pixels.
  left.SetRect({0, 0, 100, 200});
  left.AddComponent<ui::Picture>().SetTexture(plain);
  Element& right = runtime.screen().CreateRoot("bc1");
  right.SetRect({100, 0, 100, 100});
  right.AddComponent<ui::Picture>().SetTexture(blocks);
  Element& kept = runtime.screen().CreateRoot("kept");
  kept.SetRect({100, 100, 100, 50});
  ui::Picture& aspect = kept.AddComponent<ui::Picture>();
  aspect.SetTexture(blocks);
  aspect.SetPreserveAspect(true);
  aspect.SetColor({1, 1, 1, 0.5f});
  runtime.Step();

  // Stretched: each texel covers a quarter; the first row of the picture is the top.
  EXPECT_THAT(At(10, 190), Near(kQuarters[0], 1));
  EXPECT_THAT(At(90, 190), Near(kQuarters[1], 1));
  EXPECT_THAT(At(10, 10), Near(kQuarters[2], 1));
  EXPECT_THAT(At(90, 10), Near(kQuarters[3], 1));
  // The BC1 checks allow 8 instead of 1, as the format is lossy. The points lie near the outer
  // corners, away from where the colours meet.
  EXPECT_THAT(At(110, 90), Near(kQuarters[0], 8));
  EXPECT_THAT(At(190, 90), Near(kQuarters[1], 8));
  EXPECT_THAT(At(110, 10), Near(kQuarters[2], 8));
  EXPECT_THAT(At(190, 10), Near(kQuarters[3], 8));
  // Kept square: 50x50 in the middle of 100x50, at half opacity; black bars beside it.
  EXPECT_THAT(At(110, 125), Near(Pixel{0, 0, 0, 255}, 0));
  // The square spans x 125 to 175 and y 100 to 150, so this point is in its top left quarter: red
  // at half opacity over black, 255 * 0.5 = 128. The bar at x = 110 lies left of it.
  EXPECT_THAT(At(130, 145), Near(Pixel{128, 0, 0, 255}, 8));
  EXPECT_THAT(At(170, 105), Near(Pixel{128, 128, 128, 255}, 8));
}

// Bool() gives false and true, so the picture test runs once on the decoding path and once with
// compressed textures.
INSTANTIATE_TEST_SUITE_P(CompressedOrDecoded, PictureDrawingTest, ::testing::Bool());

TEST_F(DrawingTest, TextIsDrawnInsideItsRectangleAsAligned) {
  // The expected centre is compared in the Center case alone; Left and Right are judged by the
  // edge they should touch.
  struct Case {
    ui::HorizontalAlignment horizontal;
    int expectedCentre;  // of the lit columns
  };
  for (const Case c : {Case{ui::HorizontalAlignment::Left, 0}, Case{ui::HorizontalAlignment::Center, 100},
                       Case{ui::HorizontalAlignment::Right, 200}}) {
    Element& label = runtime.screen().CreateRoot("label");
    label.SetRect({20, 80, 160, 40});
    ui::Text& text = label.AddComponent<ui::Text>();
    text.SetText("¿Añadir canción?");  // wider than the rectangle: cut with "…"
    text.SetFontSize(24);
    text.SetColor({1, 0, 0, 1});
    text.SetLayout({c.horizontal, ui::VerticalAlignment::Middle, false, true});
    runtime.Step();

    // The four strips below, above, left and right of the label make up the whole screen outside
    // it, without overlap. Counts cannot be negative, so a sum of 0 means that all four are dark.
    EXPECT_EQ(LitIn(0, 0, 200, 80) + LitIn(0, 120, 200, 200) + LitIn(0, 80, 20, 120) + LitIn(180, 80, 200, 120), 0)
        << "nothing outside the rectangle";
    EXPECT_GT(LitIn(20, 80, 180, 120), 150);
    // Start values outside the scanned columns, so the first lit column replaces both. If nothing
    // were lit they would stay at 200 and -1 and fail the Left and Right checks too.
    int first = 200, last = -1;
    for (int x = 20; x < 180; ++x) {
      if (LitIn(x, 80, x + 1, 120) > 0) {
        first = std::min(first, x);
        last = x;
      }
    }
    if (c.horizontal == ui::HorizontalAlignment::Left) {
      // The label spans columns 20 to 179. Letters have some blank space at their sides, so Left
      // may start up to 4 pixels in, and Right may end at column 174.
      EXPECT_LE(first, 24);
    } else if (c.horizontal == ui::HorizontalAlignment::Right) {
      EXPECT_GE(last, 174);
    } else {
      EXPECT_NEAR((first + last) / 2.0, c.expectedCentre, 6);
    }
    // Otherwise this label's letters would be counted along with those of the next case.
    runtime.screen().Destroy(label);
    runtime.Step();
  }
}

TEST_F(DrawingTest, ALabelsNewTextSizeOrWidthIsDrawnInTheNextFrame) {
  // Layouts are kept from frame to frame: each change must still show at once.
  Element& label = runtime.screen().CreateRoot("label");
  label.SetRect({10, 100, 180, 90});
  ui::Text& text = label.AddComponent<ui::Text>();
  text.SetText("ii");
  text.SetFontSize(20);
  text.SetColor({1, 0, 0, 1});
  runtime.Step();
  // Nothing changed since the frame before, so from here on a layout has been carried over, and a
  // stale one would show in the checks that follow.
  runtime.Step();
  EXPECT_GT(LitIn(10, 160, 40, 190), 0);
  EXPECT_EQ(LitIn(100, 100, 190, 190), 0);

  // The label's top is at y = 190 and its first line of size 20 lies above y = 160. The region
  // right of x = 100 was empty for "ii", so light there proves that the new text was laid out.
  text.SetText("iiii mmmm");  // runs past the middle on the first line
  runtime.Step();
  EXPECT_GT(LitIn(100, 160, 190, 190), 0);
  EXPECT_EQ(LitIn(10, 100, 190, 160), 0) << "one line";

  // The right edge moves from 190 to 100, so anything still lit beyond 100 would come from the
  // old, wider layout.
  label.SetRect({10, 100, 90, 90});  // narrower: "mmmm" wraps to a second line
  runtime.Step();
  EXPECT_EQ(LitIn(100, 100, 190, 190), 0);
  EXPECT_GT(LitIn(10, 130, 100, 160), 0);

  text.SetFontSize(10);  // smaller: one line again, half as high
  runtime.Step();
  EXPECT_EQ(LitIn(10, 100, 100, 170), 0);
  EXPECT_GT(LitIn(10, 175, 100, 190), 0);
}

TEST_F(DrawingTest, ALinksHitBoxLiesOverItsDrawnWord) {
  Element& label = runtime.screen().CreateRoot("label");
  label.SetRect({10, 60, 180, 80});
  ui::RichText& text = label.AddComponent<ui::RichText>();
  text.SetFontSize(20);
  text.SetColor({0, 1, 0, 1});
  text.SetLinkColor({1, 0, 0, 1});  // only the link's letters are red
  text.SetText("Ver el <link=terms>aviso</link> legal");
  runtime.Step();

  // Limits that any real cell replaces. If no cell belonged to the link, x0 would stay above x1
  // and the ASSERT_LT below would stop the test.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const ui::RichText::Cell& cell : text.Layout()) {
    // Keeps the cells whose index is in [first, first + count), the link's own characters. Their
    // rectangles are used directly as screen pixels below.
    if (cell.index < text.links()[0].first || cell.index >= text.links()[0].first + text.links()[0].count) continue;
    x0 = std::min(x0, cell.rect.x);
    x1 = std::max(x1, cell.rect.x + cell.rect.width);
    y0 = std::min(y0, cell.rect.y);
    y1 = std::max(y1, cell.rect.y + cell.rect.height);
  }
  ASSERT_LT(x0, x1);
  // LitIn looks at red alone and the other words are green, so it counts just the link's letters.
  // Equal counts for the box and for the whole screen then mean that no part of the word falls
  // outside its box.
  const int inside = LitIn(int(x0), int(y0), int(x1), int(y1));
  EXPECT_GT(inside, 60) << "the word is drawn inside its hit box";
  EXPECT_EQ(LitIn(0, 0, 200, 200), inside) << "and nowhere else";
  // Every lit pixel of the hit box's columns, tapped, finds the link.
  int found = 0, tried = 0;
  const std::vector<std::uint8_t> pixels = renderer->ReadPixels();
  for (int y = int(y0); y < int(y1); ++y) {
    for (int x = int(x0) + 1; x < int(x1) - 1; ++x) {
      // Only lit pixels are tapped, at their centres, hence the 0.5. The outermost columns are
      // left out because the box's edges were cut to whole pixels.
      if (pixels[static_cast<std::size_t>(y * 200 + x) * 4] <= 128) continue;
      ++tried;
      found += text.FindIntersectingLink({x + 0.5f, y + 0.5f}, nullptr) == 0;
    }
  }
  EXPECT_EQ(found, tried);
  EXPECT_EQ(text.FindIntersectingLink({x0 - 30, (y0 + y1) / 2}, nullptr), -1) << "the word before the link";
}

TEST_F(DrawingTest, CellsAreDrawnInOneCallPerTextureWhatOverlapsStaysOnTop) {
  auto& uploader = *runtime.Service<ui::TextureUploader>();
  std::string error;
  auto red = uploader.UploadRgba8(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255}, error);
  auto blue = uploader.UploadRgba8(1, 1, std::vector<std::uint8_t>{0, 0, 255, 255}, error);
  // Six cells side by side, each a grey background under a picture, red and blue in turn.
  for (int i = 0; i < 6; ++i) {
    // The cells are 30 apart and 28 wide, so none overlaps another. That is what allows twelve
    // rectangles to be drawn in three calls: the order matters only between a picture and its own
    // background.
    Element& cell = Rect(nullptr, {static_cast<float>(i) * 30, 0, 28, 100}, {0.5f, 0.5f, 0.5f, 1});
    Element& picture = cell.CreateChild("picture");
    picture.SetRect({4, 4, 20, 20});
    picture.AddComponent<ui::Picture>().SetTexture(i % 2 == 0 ? red : blue);
  }
  runtime.Step();
  EXPECT_EQ(renderer->lastFrame().drawCalls, 3) << "the backgrounds, the red pictures, the blue pictures";
  EXPECT_THAT(At(10, 10), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(40, 10), Near(Pixel{0, 0, 255, 255}, 1));
  EXPECT_THAT(At(10, 50), Near(Pixel{128, 128, 128, 255}, 1));

  // A red picture, a green fill over part of it, a red picture over the fill: three calls in order.
  for (std::size_t i = runtime.screen().rootCount(); i-- > 0;) runtime.screen().Destroy(runtime.screen().root(i));
  Element& under = runtime.screen().CreateRoot("under");
  under.SetRect({0, 100, 100, 100});
  under.AddComponent<ui::Picture>().SetTexture(red);
  Rect(nullptr, {50, 100, 100, 100}, {0, 1, 0, 1});
  Element& over = runtime.screen().CreateRoot("over");
  over.SetRect({120, 150, 60, 40});
  over.AddComponent<ui::Picture>().SetTexture(red);
  runtime.Step();
  // The two red pictures share a texture but may not share a call, as the green fill overlaps
  // both. Drawn together before it, the second would be hidden at (130, 170); drawn together after
  // it, the first would cover the green at (75, 150).
  EXPECT_EQ(renderer->lastFrame().drawCalls, 3);
  EXPECT_THAT(At(25, 150), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(75, 150), Near(Pixel{0, 255, 0, 255}, 1));
  EXPECT_THAT(At(130, 170), Near(Pixel{255, 0, 0, 255}, 1)) << "drawn over the green fill";
}

TEST_F(DrawingTest, RotationTurnsAnElementAboutItsPivot) {
  Element& bar = Rect(nullptr, {50, 90, 100, 20}, {1, 0, 0, 1});
  runtime.Step();
  EXPECT_THAT(At(140, 100), Near(Pixel{255, 0, 0, 255}, 1));
  // The bar's centre is (100, 100), so it now spans x 90 to 110 and y 50 to 150.
  bar.SetRotation(90);  // about its centre: now standing upright
  runtime.Step();
  EXPECT_THAT(At(140, 100), Near(Pixel{0, 0, 0, 255}, 0));
  EXPECT_THAT(At(100, 140), Near(Pixel{255, 0, 0, 255}, 1));
  // Pivots are fractions of the rectangle, so (0, 0) is the corner at (50, 90). Half a turn about
  // it puts the bar at x -50 to 50 and y 70 to 90, partly off the screen, which leaves (20, 80)
  // inside it.
  bar.SetPivot({0, 0});
  bar.SetRotation(180);  // about its lower-left corner: to the left of and below it
  runtime.Step();
  EXPECT_THAT(At(20, 80), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(100, 100), Near(Pixel{0, 0, 0, 255}, 0));
}

TEST_F(DrawingTest, ATextFieldShowsItsPlaceholderTextAndCaret) {
  Element& field = Rect(nullptr, {0, 80, 200, 40}, {1, 1, 1, 1});
  ui::TextInput& input = field.AddComponent<ui::TextInput>();
  input.placeholderColor = {1, 0, 0, 1};
  input.textColor = {0, 0, 1, 1};
  input.SetPlaceholder("Buscar");
  // Counts matching pixels in rows 80 to 119, the field's own. It reads the frame anew at each
  // call, so it must come after the Step whose picture it should judge.
  auto count = [&](auto match) {
    const std::vector<std::uint8_t> pixels = renderer->ReadPixels();
    int n = 0;
    for (int y = 80; y < 120; ++y) {
      for (int x = 0; x < 200; ++x) n += match(&pixels[static_cast<std::size_t>(y * 200 + x) * 4]);
    }
    return n;
  };
  // The field is white, with all channels at 255, so a strong red is not enough: blue must be low
  // as well. At a letter's soft edge the blue left is 255 * (1 - coverage), so a pixel counts once
  // about two fifths of it is covered.
  auto reddish = [](const std::uint8_t* p) { return p[0] > 200 && p[2] < 150; };
  auto bluish = [](const std::uint8_t* p) { return p[2] > 200 && p[0] < 150; };
  runtime.Step();
  EXPECT_GT(count(reddish), 20) << "the placeholder while empty";
  EXPECT_EQ(count(bluish), 0);

  input.SetText("hola");
  runtime.Step();
  EXPECT_EQ(count(reddish), 0);
  const int plain = count(bluish);
  EXPECT_GT(plain, 20);
  input.Focus();
  runtime.Step();  // early in the caret's blink: shown
  EXPECT_GT(count(bluish), plain) << "the caret";
  // Takes the caret away again, so that the bullets alone can make the count differ from `plain`.
  // They may cover more or fewer pixels than the letters did, hence EXPECT_NE.
  input.EndEdit();
  input.SetPassword(true);
  runtime.Step();
  EXPECT_NE(count(bluish), plain) << "bullets in place of the letters";
}

// Every kind of change a user could see draws a frame; a frame after it that changes nothing
// draws none, and the kept frame buffer still holds the current picture.
TEST_F(DrawingTest, AFrameDrawsOnlyWhenWhatItWouldShowChanged) {
  auto& uploader = *runtime.Service<ui::TextureUploader>();
  std::string error;
  const auto red = uploader.UploadRgba8(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255}, error);
  // A texture whose pixels are drawn again in place, as the video player's frame is.
  const auto redrawn = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, red->glName(), 4, nullptr);
  // `redrawn` uses the GL texture of `red` under an object of its own. Switching from one to the
  // other therefore leaves the pixels the same, yet is expected to draw.
  Element& back = Rect(nullptr, {0, 0, 200, 200}, {0, 0, 0, 1});
  Element& box = Rect(nullptr, {10, 10, 20, 20}, {0, 1, 0, 1});
  Element& label = back.CreateChild("label");
  label.SetRect({0, 150, 200, 40});
  ui::Text& text = label.AddComponent<ui::Text>();
  text.SetFontSize(20);
  Element& picture = back.CreateChild("picture");
  picture.SetRect({100, 10, 20, 20});
  ui::Picture& shown = picture.AddComponent<ui::Picture>();
  Element& button = Rect(nullptr, {150, 10, 40, 40}, {1, 1, 1, 1});
  button.AddComponent<ui::Button>().pressedColor = {0, 0, 1, 1};
  Element& field = Rect(nullptr, {0, 60, 200, 40}, {1, 1, 1, 1});
  ui::TextInput& input = field.AddComponent<ui::TextInput>();
  Element& busy = back.CreateChild("spinner");
  busy.SetRect({100, 110, 30, 30});
  busy.SetActive(false);
  busy.AddComponent<ui::Spinner>();
  runtime.Step();

  struct Case {
    const char* what;
    std::function<void()> change;
    bool draws;
  };
  // The cases run in this order on one scene and build on each other: "the same colour again"
  // needs the colour set before it, and "released" needs the press. A new case in the middle can
  // change what the later ones should expect.
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a colour", [&] { box.GetComponent<ui::ColorRect>()->SetColor({1, 0, 0, 1}); }, true},
      {"the same colour again", [&] { box.GetComponent<ui::ColorRect>()->SetColor({1, 0, 0, 1}); }, false},
      {"a move", [&] { box.SetRect({12, 10, 20, 20}); }, true},
      {"an opacity", [&] { box.SetOpacity(0.5f); }, true},
      {"hidden", [&] { box.SetActive(false); }, true},
      {"a text", [&] { text.SetText("hola"); }, true},
      {"a picture set", [&] { shown.SetTexture(red); }, true},
      {"another texture object", [&] { shown.SetTexture(redrawn); }, true},
      {"its pixels drawn again", [&] { redrawn->MarkChanged(); }, true},
      {"a pressed tint", [&] { runtime.input().QueuePointer({engine::PointerSample::Phase::Down, 0, {170, 30}}); }, true},
      {"held, unchanged", [] {}, false},
      {"released", [&] { runtime.input().QueuePointer({engine::PointerSample::Phase::Up, 0, {170, 30}}); }, true},
      // The caret shows for the first quarter of every half second.
      {"a focused field's caret", [&] {
         // Moves the clock on to the next half second so that the blink starts at a known point:
         // at t = 0.3 the step is ceil(0.6) / 2 - 0.3 = 0.2. The three cases after it depend on
         // this, as the steps of 0.1 s must fall on known sides of the moment the caret goes dark.
         const double t = runtime.time().unscaledTime();
         runtime.Step(static_cast<float>(std::ceil(t * 2) / 2 - t));
         input.Focus();
       }, true},
      {"the caret, a tenth of a second on", [] {}, false},
      {"the caret's blink", [] {}, true},
      {"the field left while the caret is hidden", [&] { input.EndEdit(); }, false},
      // Ten dots, a turn a second: the lead moves on every tenth of a second.
      {"a spinner shown", [&] { busy.SetActive(true); }, true},
      {"its lead moved on", [] {}, true},
      {"the spinner hidden", [&] { busy.SetActive(false); }, true},
      {"a new frame size", [&] { runtime.screenSettings().width = 180; }, true},
  };
  for (const Case& c : cases) {
    c.change();
    // Read after the change, since the caret's case steps a frame of its own inside it, which must
    // not count.
    const long long before = renderer->framesDrawn();
    runtime.Step(0.1f);
    EXPECT_EQ(renderer->framesDrawn() - before, c.draws ? 1 : 0) << c.what;
  }
  // By now the field is left and the spinner hidden, so nothing moves by itself and three more
  // frames must draw nothing.
  const long long drawn = renderer->framesDrawn();
  runtime.StepFrames(3);
  EXPECT_EQ(renderer->framesDrawn(), drawn);
  EXPECT_EQ(renderer->width(), 180);
  EXPECT_THAT(At(170, 30), Near(Pixel{255, 255, 255, 255}, 1)) << "the kept frame is the current picture";
  EXPECT_THAT(At(110, 20), Near(Pixel{255, 0, 0, 255}, 1));
}

TEST_F(DrawingTest, ASmallChangeIsDrawnAgainOnlyInItsAreaAndTheRestIsKept) {
  Rect(nullptr, {0, 0, 200, 200}, {0, 0, 1, 1});
  Element& box = Rect(nullptr, {20, 30, 10, 10}, {0, 1, 0, 1});
  Rect(nullptr, {100, 100, 50, 50}, {1, 1, 0, 0.5f});
  runtime.Step();
  EXPECT_EQ(renderer->lastArea(), (Scissor{true, 0, 0, 200, 200}));
  box.SetRect({24, 30, 10, 10});
  box.GetComponent<ui::ColorRect>()->SetColor({1, 0, 0, 1});
  runtime.Step();
  // The box went from x 20 to 30 to x 24 to 34 at the same height, so both places together start
  // at 20 and are 14 wide and 10 high.
  EXPECT_EQ(renderer->lastArea(), (Scissor{true, 20, 30, 14, 10})) << "the old and the new place";
  EXPECT_THAT(At(22, 35), Near(Pixel{0, 0, 255, 255}, 1)) << "uncovered";
  EXPECT_THAT(At(30, 35), Near(Pixel{255, 0, 0, 255}, 1));
  // Half yellow over blue gives 128 in all three colours. Blended a second time over the kept
  // picture it would be about 191 red and 64 blue, so this shows that the square was left alone.
  EXPECT_THAT(At(120, 120), Near(Pixel{128, 128, 128, 255}, 2)) << "the translucent square, blended once";
  EXPECT_THAT(At(5, 5), Near(Pixel{0, 0, 255, 255}, 1));
}

TEST_F(DrawingTest, WhatAnOpaqueRectangleCoversIsNotDrawnAndWhatShowsThroughIs) {
  auto& uploader = *runtime.Service<ui::TextureUploader>();
  std::string error;
  std::vector<std::uint8_t> seeThrough(16 * 16 * 4, 255);
  // The alpha of the first pixel. One transparent pixel among 256 is enough for the picture not to
  // count as a cover.
  seeThrough[3] = 0;
  const auto holed = uploader.UploadRgba8(16, 16, seeThrough, error);
  // Four rows of ten cells, at y 0, 20, 40 and 60, all under the 200 by 100 cover made next. A
  // count of 41 is thus the 40 cells and the cover, and 1 is the cover alone.
  for (int i = 0; i < 40; ++i) Rect(nullptr, {static_cast<float>(i % 10) * 20, static_cast<float>(i / 10) * 20, 10, 10}, {1, 0, 0, 1});
  Element& cover = Rect(nullptr, {0, 0, 200, 100}, {0, 1, 0, 1});
  struct Case {
    const char* what;
    std::function<void()> make;
    int quads;
  };
  const std::vector<Case> cases = {
      {"an opaque cover", [] {}, 1},
      {"a translucent cover", [&] { cover.GetComponent<ui::ColorRect>()->SetColor({0, 1, 0, 0.9f}); }, 41},
      {"under an opacity", [&] {
         cover.GetComponent<ui::ColorRect>()->SetColor({0, 1, 0, 1});
         cover.SetOpacity(0.9f);
       }, 41},
      {"a picture with a transparent pixel", [&] {
         cover.SetOpacity(1);
         cover.GetComponent<ui::ColorRect>()->SetEnabled(false);
         cover.AddComponent<ui::Picture>().SetTexture(holed);
       }, 41},
      {"turned", [&] {
         cover.GetComponent<ui::ColorRect>()->SetEnabled(true);
         cover.GetComponent<ui::Picture>()->SetEnabled(false);
         cover.SetRotation(1);
       }, 41},
  };
  // Each case starts from the state the one before it left, which is why some first undo a
  // setting: the opacity goes back to 1 before the picture is tried, and the fill comes back
  // before the turn.
  for (const Case& c : cases) {
    c.make();
    runtime.Step();
    EXPECT_EQ(renderer->lastFrame().quads, c.quads) << c.what;
  }
  cover.SetRotation(0);
  // The cover now ends at y = 50, exactly where the third row ends, so three rows stay hidden. The
  // fourth, at y 60 to 70, shows: 10 cells and the cover make 11.
  cover.SetRect({0, 0, 200, 50});
  runtime.Step();
  EXPECT_EQ(renderer->lastFrame().quads, 11) << "the cells of the top row, and the cover";
  EXPECT_THAT(At(5, 65), Near(Pixel{255, 0, 0, 255}, 1));
  EXPECT_THAT(At(5, 5), Near(Pixel{0, 255, 0, 255}, 1));
}

TEST(RendererStartTest, MissingPartsAreErrorsNamingThem) {
  engine::Runtime runtime;
  std::string error;
  Renderer::Options noFont;
  noFont.headless = true;
  noFont.fontPath = "/nonexistent/Font.ttf";
  EXPECT_EQ(Renderer::Install(runtime, noFont, error), nullptr);
  EXPECT_NE(error.find("no font: cannot open /nonexistent/Font.ttf"), std::string::npos) << error;
  // A failed Install must leave no service behind, so the runtime can be given to a second Install
  // below.
  EXPECT_EQ(runtime.Service<ui::TextureUploader>(), nullptr);

  error.clear();
  Renderer::Options badShader;
  badShader.headless = true;
  badShader.fragmentShader = "void main() { gl_FragColor = undefined; }";
  EXPECT_EQ(Renderer::Install(runtime, badShader, error), nullptr);
  EXPECT_NE(error.find("no shader: the fragment shader does not compile"), std::string::npos) << error;
  EXPECT_EQ(runtime.Service<engine::FrameCapture>(), nullptr);
}

}  // namespace
}  // namespace vitrina::render

namespace vitrina::render {
namespace {

// SDL's events, pushed as the window system would, become the runtime's input.
class SdlInputTest : public DrawingTest {
 protected:
  // SDL copies the event into its queue, so the local copy may go at once. A return of 1 means it
  // was queued; 0 would mean that a filter dropped it.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, unlike the pixels of a mouse
  // event.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
};

TEST_F(SdlInputTest, AClickOfTheWindowTapsWhatIsDrawnUnderIt) {
  Element& e = runtime.screen().CreateRoot("button");
  e.SetRect({0, 150, 100, 50});  // the top left of the screen, y up
  int taps = 0;
  e.AddComponent<ui::Button>().onClick.Subscribe([&] { ++taps; });
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 20, 10));  // window pixels from the top left
  runtime.Step();
  Push(Mouse(SDL_MOUSEBUTTONUP, 20, 10));
  runtime.Step();
  EXPECT_EQ(taps, 1);
  // Window y 190 is screen y 200 - 190 = 10, far below the button, which starts at 150. Press and
  // release arrive in one frame here.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 20, 190));  // the bottom of the window: nothing there
  Push(Mouse(SDL_MOUSEBUTTONUP, 20, 190));
  runtime.Step();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(renderer->WindowToScreen(20, 10), (engine::Vec2{20, 190}));
}

TEST_F(SdlInputTest, FingersArePointersFromZeroAndOnlyTheFirstCountsWithoutMultiTouch) {
  for (const bool multiTouch : {false, true}) {
    runtime.screenSettings().multiTouchEnabled = multiTouch;
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f));
    runtime.Step();
    std::vector<int> ids;
    for (const engine::PointerSample& s : runtime.input().pointerSamples()) ids.push_back(s.pointerId);
    // SDL's finger ids 7 and 9 become 0 and 1 in the order they touched. Without multi-touch the
    // second finger gives no sample at all.
    EXPECT_EQ(ids, multiTouch ? (std::vector<int>{0, 1}) : (std::vector<int>{0}));
    // The fractions times 200 give (50, 100), and turning y over, 200 - 100, leaves it at 100.
    EXPECT_EQ(runtime.input().pointerSamples()[0].position, (engine::Vec2{50, 100}));
    // Both fingers are lifted so that the second pass starts with none down and counts from 0
    // again.
    Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERUP, 9, 0.75f, 0.5f));
    runtime.Step();
  }
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKeyAndClosingTheWindowEndsTheApp) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Push(Key(SDL_KEYDOWN, key));
    runtime.Step();
    // In the second round this also shows that the first key's release did not linger into a later
    // frame.
    EXPECT_FALSE(runtime.input().BackKeyUp()) << "on release";
    Push(Key(SDL_KEYUP, key));
    runtime.Step();
    EXPECT_TRUE(runtime.input().BackKeyUp());
  }
  EXPECT_FALSE(renderer->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  runtime.Step();
  EXPECT_TRUE(renderer->quitRequested());
}

TEST_F(SdlInputTest, TypedTextReachesTheFocusedFieldWhileSdlTextInputRunsForIt) {
  Element& e = runtime.screen().CreateRoot("field");
  e.SetRect({0, 0, 200, 40});
  ui::TextInput& field = e.AddComponent<ui::TextInput>();
  runtime.Step();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has the focus";
  field.Focus();
  // SDL's text input follows the focus in the next frame, not within Focus itself, so a Step is
  // needed before looking; the same holds after EndEdit.
  runtime.Step();
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "¿Sí?");
  Push(typed);
  // Queued right behind the text, in the same frame. The two must be handled in the order they
  // came: the text goes in, then its last character, "?", is deleted. The other way round, the
  // question mark would stay.
  Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  runtime.Step();
  EXPECT_EQ(field.text(), "¿Sí");
  field.EndEdit();
  runtime.Step();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace vitrina::render
