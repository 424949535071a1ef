/*
 * Checks the size, place and visibility of a scroll bar's thumb by setting the content's rectangle
 * directly and running one frame for each case.
 */
#include <gtest/gtest.h>

#include "platform/engine/Runtime.h"
#include "platform/ui/ScrollIndicator.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {
namespace {

TEST(ScrollIndicatorTest, TheThumbIsTheViewsShareOfTheContentAndFollowsItDown) {
  // A 100 x 200 viewport; the thumb is anchored to its top right, 4 wide.
  engine::Runtime runtime;
  engine::Element& viewport = runtime.screen().CreateRoot("viewport");
  viewport.SetRect({0, 0, 100, 200});
  engine::Element& content = viewport.CreateChild("content");
  ScrollView& view = viewport.AddComponent<ScrollView>();
  view.SetContent(&content);
  view.SetHorizontal(false);
  engine::Element& thumb = viewport.CreateChild("thumb");
  thumb.SetAnchors({1, 1}, {1, 1});
  // Both side insets count from the right edge at 100: the thumb runs from 100 - 6 = 94 to 100 - 2
  // = 98.
  thumb.SetInsets({-6, 0, 2, 0});
  ScrollIndicator& indicator = viewport.AddComponent<ScrollIndicator>();
  indicator.view = &view;
  indicator.thumb = &thumb;
  indicator.minLength = 30;

  struct Case {
    const char* what;
    float contentY;
    float contentHeight;
    bool shown;
    float top;     // of the thumb, down from the view's top
    float height;
  };
  // The height is 200 * 200 / contentHeight, but at least minLength: 800 gives 50, while 4000
  // would give 10 and is raised to 30. The top is the scrolled share of the room left over: half
  // way, 0.5 * (200 - 50) = 75.
  const Case cases[] = {
      {"at the top of 800", -600, 800, true, 0, 50},
      {"half way", -300, 800, true, 75, 50},
      {"at the end", 0, 800, true, 150, 50},
      {"a long list, at least minLength", -3800, 4000, true, 0, 30},
      {"content that fits", 50, 150, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content.SetRect({0, c.contentY, 100, c.contentHeight});
    runtime.Step();
    EXPECT_EQ(thumb.activeSelf(), c.shown);
    // A hidden thumb has no meaningful place, so the zeros in its case are not compared.
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(thumb.rect().y + thumb.rect().height, 200 - c.top);
    EXPECT_FLOAT_EQ(thumb.rect().height, c.height);
    EXPECT_FLOAT_EQ(thumb.rect().x, 94);
    EXPECT_FLOAT_EQ(thumb.rect().width, 4);
  }
}

}  // namespace
}  // namespace vitrina::ui
