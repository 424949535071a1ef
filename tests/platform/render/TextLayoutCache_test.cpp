/*
 * Checks that the text layout cache hands back a kept layout while a label's inputs stay the same,
 * and lays the text out again when one of them changes. Labels are keyed by the address of a local
 * int. Two counters tell a kept layout from a new one: the cache's own count of layouts made, and
 * the questions the font metrics were asked. EndFrame closes a frame, and an entry that was not
 * asked for during that frame is dropped.
 */
#include "platform/render/TextLayoutCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/FontMetrics.h"

namespace vitrina::render {
namespace {

// Every glyph as wide as the size, lines twice as high; counts what it is asked, so a layout
// taken from the cache is one that measured nothing.
class CountingMetrics : public ui::FontMetrics {
 public:
  float Advance(char32_t, int pixelSize) override {
    ++questions;
    return static_cast<float>(pixelSize);
  }
  float LineHeight(int pixelSize) override {
    ++questions;
    return 2.0f * static_cast<float>(pixelSize);
  }
  // Set back to zero after the first layout, so that any later count comes from a new measurement.
  int questions = 0;
};

// The starting point that each case changes in one field. At 10 pixels a glyph is 10 wide, so the
// 8 characters need 80 and cannot stand on one line of 50.
struct Inputs {
  std::string text = "aa bb cc";
  engine::Rect box{0, 0, 50, 60};
  float fontSize = 10;
  float pixelsPerUnit = 1;
  ui::TextLayoutOptions options{ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top, true, false};
};

std::vector<std::pair<int, engine::Rect>> Cells(const ui::TextLayoutResult& r) {
  std::vector<std::pair<int, engine::Rect>> cells;
  for (const ui::PlacedGlyph& g : r.glyphs) cells.push_back({g.index, g.cell});
  return cells;
}

TEST(TextLayoutCacheTest, ALabelIsLaidOutAgainExactlyWhenAnInputOfItsLayoutChanges) {
  struct Case {
    const char* change;
    std::function<void(Inputs&)> apply;
  };
  // "aa bbbcc" has 8 characters like the starting text, so comparing lengths alone would miss the
  // change.
  const std::vector<Case> cases = {
      {"text", [](Inputs& in) { in.text = "aa bb dd ee"; }},
      {"text of the same length", [](Inputs& in) { in.text = "aa bbbcc"; }},
      {"width", [](Inputs& in) { in.box.width = 30; }},
      {"height", [](Inputs& in) { in.box.height = 100; }},
      {"font size", [](Inputs& in) { in.fontSize = 12; }},
      {"pixels per unit", [](Inputs& in) { in.pixelsPerUnit = 2; }},
      {"wrap", [](Inputs& in) { in.options.wrap = false; }},
      {"ellipsis", [](Inputs& in) { in.options.ellipsis = true; }},
      {"horizontal alignment", [](Inputs& in) { in.options.horizontal = ui::HorizontalAlignment::Right; }},
      {"vertical alignment", [](Inputs& in) { in.options.vertical = ui::VerticalAlignment::Bottom; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // New metrics and a new cache for each case start both counters at zero and leave no entry
    // from the case before.
    CountingMetrics metrics;
    TextLayoutCache cache(metrics);
    const int label = 0;
    Inputs in;
    cache.Get(&label, in.text, in.box, in.fontSize, in.pixelsPerUnit, in.options);
    ASSERT_EQ(cache.layoutsMade(), 1);

    // The same inputs again: the kept layout, nothing measured.
    metrics.questions = 0;
    cache.Get(&label, in.text, in.box, in.fontSize, in.pixelsPerUnit, in.options);
    EXPECT_EQ(cache.layoutsMade(), 1);
    EXPECT_EQ(metrics.questions, 0);

    // The label keeps its address, so the changed input has to replace the layout kept under the
    // same key.
    c.apply(in);
    const ui::TextLayoutResult& got = cache.Get(&label, in.text, in.box, in.fontSize, in.pixelsPerUnit, in.options);
    EXPECT_EQ(cache.layoutsMade(), 2);
    // Laid out directly, past the cache, with the same inputs: this is the expected result and
    // does not raise layoutsMade().
    const ui::TextLayoutResult fresh = ui::LayOutText(metrics, in.text, in.box, in.fontSize, in.pixelsPerUnit, in.options);
    EXPECT_EQ(got.pixelSize, fresh.pixelSize);
    EXPECT_EQ(Cells(got), Cells(fresh));
  }
}

TEST(TextLayoutCacheTest, LabelsKeepTheirOwnLayoutsAndOnesNotDrawnInAFrameAreDropped) {
  CountingMetrics metrics;
  TextLayoutCache cache(metrics);
  // Both ints hold 0, so only their addresses tell the two labels apart.
  const int first = 0, second = 0;
  const ui::TextLayoutOptions options;
  cache.Get(&first, "uno", {0, 0, 100, 20}, 10, 1, options);
  cache.Get(&second, "dos dos", {0, 0, 100, 20}, 10, 1, options);
  cache.EndFrame();
  EXPECT_EQ(cache.size(), 2u);
  // Next frame: both are kept, each with its own text.
  EXPECT_EQ(cache.Get(&first, "uno", {0, 0, 100, 20}, 10, 1, options).glyphs.size(), 3u);
  // The space is a placed glyph too: 3 + 1 + 3 = 7.
  EXPECT_EQ(cache.Get(&second, "dos dos", {0, 0, 100, 20}, 10, 1, options).glyphs.size(), 7u);
  // Four requests over two frames, but only the first of each label made a layout.
  EXPECT_EQ(cache.layoutsMade(), 2);
  cache.EndFrame();

  // A frame that draws only the first drops the second; asked for again, it is laid out anew.
  cache.Get(&first, "uno", {0, 0, 100, 20}, 10, 1, options);
  cache.EndFrame();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.Get(&second, "dos dos", {0, 0, 100, 20}, 10, 1, options).glyphs.size(), 7u);
  EXPECT_EQ(cache.layoutsMade(), 3);
}

}  // namespace
}  // namespace vitrina::render
