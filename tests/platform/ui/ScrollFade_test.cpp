/*
 * Checks that the opacity of each edge fade follows how much content is hidden beyond that edge,
 * first for top and bottom, then for left and right. The tests place the content's rectangle
 * directly instead of dragging, run one frame so that the fade reads the new position from its
 * scroll view, and compare opacities. Each test sets just the two edges it looks at, so the other
 * two may stay unset.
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
  // Opacity is the hidden length over 16, held between 0 and 1. Above the view that length is
  // contentY + contentHeight - 200, below it -contentY. At -392 the top hides 8, giving 0.5; at -4
  // the bottom hides 4, giving 0.25; at -430 the top comes to -30, which counts as 0.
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
  runtime.Step();
  runtime.Step();
  EXPECT_FLOAT_EQ(fade.top->opacity(), 0);
  EXPECT_FLOAT_EQ(fade.bottom->opacity(), 0);
}

TEST(ScrollFadeTest, TheSideFadesShowTheContentHiddenLeftAndRight) {
  // A 200 x 40 viewport over a row 500 wide: its left edge runs from 0 (the start) to -300.
  engine::Runtime runtime;
  engine::Element& viewport = runtime.screen().CreateRoot("viewport");
  viewport.SetRect({0, 0, 200, 40});
  engine::Element& content = viewport.CreateChild("content");
  ScrollView& view = viewport.AddComponent<ScrollView>();
  view.SetContent(&content);
  view.SetVertical(false);
  ScrollFade& fade = viewport.AddComponent<ScrollFade>();
  fade.view = &view;
  fade.left = &viewport.CreateChild("left");
  fade.right = &viewport.CreateChild("right");
  struct Case {
    float contentX;
    float contentWidth;
    float left;
    float right;
  };
  // The left side hides -contentX and the right side contentX + contentWidth - 200. At -296 the
  // right hides 500 - 296 - 200 = 4, a quarter of the 16 units.
  for (const Case c : {Case{0, 500, 0, 1}, Case{-8, 500, 0.5f, 1}, Case{-296, 500, 1, 0.25f}, Case{-300, 500, 1, 0}, Case{0, 150, 0, 0}}) {
    SCOPED_TRACE(c.contentX);
    content.SetRect({c.contentX, 0, c.contentWidth, 40});
    runtime.Step();
    EXPECT_FLOAT_EQ(fade.left->opacity(), c.left);
    EXPECT_FLOAT_EQ(fade.right->opacity(), c.right);
  }
}

}  // namespace
}  // namespace vitrina::ui
