#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/FontMetrics.h"

namespace vitrina::ui {
namespace {

// Measures that make layouts easy to read: every glyph as wide as the size, lines twice as high.
class SquareMetrics : public FontMetrics {
 public:
  float Advance(char32_t, int pixelSize) override { return static_cast<float>(pixelSize); }
  float LineHeight(int pixelSize) override { return 2.0f * static_cast<float>(pixelSize); }
};

// The shown text line by line ("…" for an added ellipsis), from the laid-out glyphs.
std::vector<std::string> Lines(const TextLayoutResult& r) {
  std::vector<std::string> lines;
  float y = 1e9f;
  for (const PlacedGlyph& g : r.glyphs) {
    if (g.cell.y < y - 0.01f) {
      lines.emplace_back();
      y = g.cell.y;
    }
    lines.back() += g.index == PlacedGlyph::kEllipsis ? std::string("…") : std::string(1, static_cast<char>(g.codePoint));
  }
  return lines;
}

TEST(TextLayoutTest, LinesBreakFitAndAreCutAsAsked) {
  SquareMetrics metrics;
  struct Case {
    std::string text;
    float width, height;
    bool wrap, ellipsis;
    std::vector<std::string> lines;
  };
  // Size 10 at one pixel a unit: glyphs 10 wide, lines 20 high.
  const std::vector<Case> cases = {
      {"aa bb cc", 50, 0, true, false, {"aa bb", "cc"}},
      {"aa bb cc", 40, 0, true, false, {"aa", "bb", "cc"}},        // the spaces at the breaks take no room
      {"abcdefg", 30, 0, true, false, {"abc", "def", "g"}},        // a word longer than a line is broken
      {"ab\ncd", 100, 0, true, false, {"ab", "cd"}},
      {"abcdefg", 50, 0, false, true, {"abcd…"}},                   // one line, cut with room for "…"
      {"abcdefg", 50, 0, false, false, {"abcdefg"}},                // no ellipsis: it runs past the edge
      {"aa bb cc dd ee", 50, 40, true, true, {"aa bb", "cc d…"}},  // two lines fit: the second ends in "…"
      {"aa bb", 50, 40, true, true, {"aa bb"}},                     // fits: nothing added
  };
  for (const Case& c : cases) {
    const TextLayoutResult r = LayOutText(metrics, c.text, {0, 0, c.width, c.height}, 10, 1, {HorizontalAlignment::Left, VerticalAlignment::Top, c.wrap, c.ellipsis});
    EXPECT_EQ(Lines(r), c.lines) << c.text << " in " << c.width << "x" << c.height;
  }
}

TEST(TextLayoutTest, TheBlockIsAlignedInTheRectangleAndMeasuredAtTheDrawnSize) {
  SquareMetrics metrics;
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
    float x, y;  // the first glyph's cell corner
  };
  // "ab" is 20 wide and one 20-high line in a 100x100 box at (0, 0).
  for (const Case c : {Case{HorizontalAlignment::Left, VerticalAlignment::Top, 0, 80}, Case{HorizontalAlignment::Center, VerticalAlignment::Middle, 40, 40},
                       Case{HorizontalAlignment::Right, VerticalAlignment::Bottom, 80, 0}}) {
    const TextLayoutResult r = LayOutText(metrics, "ab", {0, 0, 100, 100}, 10, 1, {c.h, c.v, true, false});
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(r.glyphs[0].cell.x, c.x);
    EXPECT_FLOAT_EQ(r.glyphs[0].cell.y, c.y);
  }
  // Three pixels a unit: measured at size 30, placed back in units.
  const TextLayoutResult scaled = LayOutText(metrics, "ab", {0, 0, 100, 100}, 10, 3, {});
  EXPECT_EQ(scaled.pixelSize, 30);
  EXPECT_FLOAT_EQ(scaled.glyphs[1].cell.x, 10);
  EXPECT_TRUE(LayOutText(metrics, "ab", {0, 0, 100, 100}, 0.2f, 1, {}).glyphs.empty()) << "under half a pixel";
}

TEST(TextLayoutTest, Utf8IsDecodedByCodePointAndBadBytesBecomeReplacements) {
  EXPECT_EQ(DecodeUtf8("¿Añadir?"), (std::vector<char32_t>{U'¿', U'A', U'ñ', U'a', U'd', U'i', U'r', U'?'}));
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<char32_t>{U'a', U'\uFFFD'}));  // cut short
  EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::vector<char32_t>{U'\uFFFD', U'b'}));
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x8E\xAC"), (std::vector<char32_t>{U'\U0001F3AC'}));
}

}  // namespace
}  // namespace vitrina::ui
