/*
 * Checks how opaque a fade's top and bottom elements become as content scrolls past the viewport's
 * edges. The view and the fade sit on one element, and the fade reads the view through a pointer.
 * Each case places the content directly, runs one frame and then reads both opacities.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/ScrollFade.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {
namespace {

TEST(ScrollFadeTest, EachEdgeFadesInWithTheContentHiddenBeyondIt) {
  // A 100 x 200 viewport over content 600 high (400 of range), fades full at 16 units.
  engine::Runtime runtime;
  engine::Element& viewport = runtime.screen().CreateRoot("viewport");
  viewport.SetRect({0, 0, 100, 200});
  engine::Element& content = viewport.CreateChild("content");
  content.SetRect({0, 0, 100, 600});
  ScrollView& view = viewport.AddComponent<ScrollView>();
  view.SetContent(&content);
  view.SetHorizontal(false);
  view.SetElastic(true);
  ScrollFade& fade = viewport.AddComponent<ScrollFade>();
  fade.view = &view;
  fade.top = &viewport.CreateChild("top");
  fade.bottom = &viewport.CreateChild("bottom");

  struct Case {
    std::string what;
    float contentY;  // the content's bottom edge in the viewport
    float contentHeight;
    float top;
    float bottom;
  };
  // The length hidden above is contentY + contentHeight - 200 and below it is -contentY; each is
  // divided by 16 and kept within 0 and 1. At -392 that leaves 8 above, so 0.5, and 392 below, so
  // 1.
  const std::vector<Case> cases = {
      {"at the top", -400, 600, 0, 1},
      {"8 units down", -392, 600, 0.5f, 1},
      {"in the middle", -200, 600, 1, 1},
      {"4 units from the end", -4, 600, 1, 0.25f},
      {"at the end", 0, 600, 1, 0},
      {"pulled past the top", -430, 600, 0, 1},
      {"content that fits", 50, 150, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content.SetRect({0, c.contentY, 100, c.contentHeight});
    runtime.Step();
    EXPECT_FLOAT_EQ(fade.top->opacity(), c.top);
    EXPECT_FLOAT_EQ(fade.bottom->opacity(), c.bottom);
  }

  // Without content nothing is hidden.
  runtime.screen().Destroy(content);
  // The first frame lets the destroyed content go, and the second runs wholly without it.
  runtime.Step();
  runtime.Step();
  EXPECT_FLOAT_EQ(fade.top->opacity(), 0);
  EXPECT_FLOAT_EQ(fade.bottom->opacity(), 0);
}

}  // namespace
}  // namespace vitrina::ui
