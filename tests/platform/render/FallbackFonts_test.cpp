/*
 * Checks that text falls back to other fonts for characters the main font lacks, first through
 * FontLibrary's lookups and then through pixels from a headless Renderer. The rendering test draws
 * one title, lays the same text out again to learn which columns each glyph occupies, and crops
 * the ink from those columns. It then compares the emoji and the Han character with the
 * replacement box drawn in the same frame, so a fallback that resolves but draws the box still
 * fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace vitrina::render {
namespace {

constexpr char32_t kSmile = 0x1F600;
constexpr char32_t kMiddle = 0x4E2D;      // 中
constexpr char32_t kUnassigned = 0x10FFFD;  // in no font: the main font's .notdef box

TEST(FontLibraryTest, EachCharacterIsDrawnByTheFirstFaceThatHasItAndEmojiByTheColourFace) {
  std::string error;
  std::unique_ptr<FontLibrary> fonts = FontLibrary::Open(FontLibrary::kDefaultFontPath, error);
  ASSERT_NE(fonts, nullptr) << error;
  EXPECT_EQ(fonts->FaceOf(U'ñ'), 0);
  EXPECT_EQ(fonts->FaceOf(kUnassigned), 0) << "no face has it: the main font's replacement";
  const int cjk = fonts->FaceOf(kMiddle);
  EXPECT_GT(cjk, 0);
  EXPECT_FALSE(fonts->Colored(cjk));
  // The main font has a plain smiley of its own, but an emoji in a title is the colour picture.
  const int emoji = fonts->FaceOf(kSmile);
  EXPECT_GT(emoji, 0);
  EXPECT_TRUE(fonts->Colored(emoji));
  // The tolerance is 40 * 0.35 = 14 pixels, loose enough for two fonts with different side
  // bearings but not for a colour glyph left at a much larger native size.
  EXPECT_NEAR(fonts->Advance(kSmile, 40), fonts->Advance(kMiddle, 40), 40 * 0.35f)
      << "a colour glyph is scaled to the main font's size";
  EXPECT_EQ(fonts->Advance(0xFE0F, 40), 0) << "a variation selector takes no room";
  EXPECT_GT(fonts->Advance(U'a', 40), 0);

  testing::TempDir dir;
  // The third argument supplies the fallback list, here a single path that does not exist in the
  // fresh directory. Opening must still succeed, and the Han character then resolves to face 0.
  std::unique_ptr<FontLibrary> without = FontLibrary::Open(FontLibrary::kDefaultFontPath, error, {(dir / "missing.ttf").string()});
  ASSERT_NE(without, nullptr) << error;
  EXPECT_EQ(without->FaceOf(kMiddle), 0) << "a missing fallback is left out";
}

// The inked pixels of one glyph's column range, cropped to their bounding box.
struct Ink {
  // The mask is row-major with width * height entries, and its first row is the lowest y of the
  // crop. at() does no bounds check, so callers stay within width and height.
  int width = 0, height = 0, count = 0, colored = 0;
  std::vector<bool> mask;
  bool at(int x, int y) const { return mask[static_cast<std::size_t>(y * width + x)]; }
};

// Ranges are half-open: x1 and y1 are excluded. Pixels are four bytes each, and the ranges must
// lie inside the buffer because px() indexes it directly.
Ink InkIn(const std::vector<std::uint8_t>& pixels, int screenWidth, int x0, int x1, int y0, int y1) {
  auto px = [&](int x, int y) { return &pixels[static_cast<std::size_t>(y * screenWidth + x) * 4]; };
  // The strongest of the first three channels decides, so a saturated single-channel colour counts
  // as ink while faint antialiased edges do not.
  auto inked = [&](int x, int y) { return std::max({px(x, y)[0], px(x, y)[1], px(x, y)[2]}) > 64; };
  // The box starts inverted so the first inked pixel sets every side. With x0 = 10 and x1 = 20 and
  // no ink, left stays 20 and right 9, which the check below turns into an empty Ink.
  int left = x1, right = x0 - 1, bottom = y1, top = y0 - 1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!inked(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    }
  }
  Ink ink;
  if (right < left) return ink;
  ink.width = right - left + 1;
  ink.height = top - bottom + 1;
  for (int y = bottom; y <= top; ++y) {
    for (int x = left; x <= right; ++x) {
      const std::uint8_t* p = px(x, y);
      ink.mask.push_back(inked(x, y));
      ink.count += inked(x, y);
      // Only neighbouring channels are compared: (250, 200, 60) counts as coloured because 250 -
      // 200 = 50, while (200, 170, 140) does not, as both steps are 30. Grey antialiasing has
      // equal channels and never counts.
      ink.colored += inked(x, y) && (std::abs(p[0] - p[1]) > 40 || std::abs(p[1] - p[2]) > 40);
    }
  }
  return ink;
}

// True when two glyphs' ink differs in size or in more than a fifth of its pixels.
bool Differ(const Ink& a, const Ink& b) {
  if (std::abs(a.width - b.width) > 2 || std::abs(a.height - b.height) > 2) return true;
  int differing = 0;
  // Sizes may still differ by up to two pixels here, so only the overlap is compared, keeping at()
  // in range for both masks.
  const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) differing += a.at(x, y) != b.at(x, y);
  }
  // Multiplying avoids integer division: for a 30 by 40 overlap, more than 240 of 1200 pixels must
  // differ. Two empty inks give 0 > 0 and count as alike.
  return differing * 5 > w * h;
}

TEST(FallbackFontsTest, ATitleWithAnEmojiAndAHanCharacterDrawsBothGlyphsNotTheReplacementBox) {
  engine::Runtime runtime;
  runtime.screenSettings().width = 480;
  runtime.screenSettings().height = 80;
  std::string error;
  Renderer::Options headless;
  headless.headless = true;
  std::shared_ptr<Renderer> renderer = Renderer::Install(runtime, headless, error);
  ASSERT_NE(renderer, nullptr) << error;
  const std::string utf8 = "Noticias \U0001F600 \u4E2D \U0010FFFD";
  engine::Element& label = runtime.screen().CreateRoot("title");
  const engine::Rect box{0, 0, 480, 80};
  label.SetRect(box);
  ui::Text& text = label.AddComponent<ui::Text>();
  text.SetText(utf8);
  text.SetFontSize(40);
  const ui::TextLayoutOptions options{ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, false, false};
  text.SetLayout(options);
  // The step has to come after the text is set up and before the pixels are read, since the
  // read-back is expected to show this frame.
  runtime.Step();

  const std::vector<std::uint8_t> pixels = renderer->ReadPixels();
  // Text, box, size and options must match what the component was given; otherwise the cells would
  // point at the wrong columns of the image.
  const ui::TextLayoutResult placed = ui::LayOutText(renderer->fonts(), utf8, box, 40, 1, options);
  auto inkOf = [&](char32_t c) {
    const auto g = std::find_if(placed.glyphs.begin(), placed.glyphs.end(), [&](const ui::PlacedGlyph& p) { return p.codePoint == c; });
    EXPECT_NE(g, placed.glyphs.end());
    // EXPECT_NE records the failure but does not leave the lambda, so this return keeps the end
    // iterator from being dereferenced.
    if (g == placed.glyphs.end()) return Ink{};
    // Casting drops fractions: a cell at 100.7 with width 40.5 covers columns 100 to 140. All 80
    // rows are searched, so the vertical placement need not be known.
    return InkIn(pixels, 480, static_cast<int>(g->cell.x), static_cast<int>(g->cell.x + g->cell.width), 0, 80);
  };
  const Ink smile = inkOf(kSmile), middle = inkOf(kMiddle), notdef = inkOf(kUnassigned);
  // This must hold before the comparisons below, because an empty box would differ from any
  // visible glyph by size alone and let them pass without proving anything.
  ASSERT_GT(notdef.count, 40) << "the replacement box is drawn";
  EXPECT_GT(smile.count, smile.width * smile.height / 2) << "the emoji has coverage";
  EXPECT_GT(smile.colored, smile.count / 2) << "the emoji is drawn in its own colours";
  EXPECT_GT(middle.count, 60) << "中 has coverage";
  EXPECT_EQ(middle.colored, 0);
  EXPECT_TRUE(Differ(smile, notdef));
  EXPECT_TRUE(Differ(middle, notdef));
  // For a text size of 40, the accepted heights of 25 to 56 are 0.625 to 1.4 times that size.
  EXPECT_GE(smile.height, 25) << "scaled near the text's size";
  EXPECT_LE(smile.height, 56);
}

}  // namespace
}  // namespace vitrina::render
