#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/CustomScrollRect.h"
#include "navigation/HeaderScrollHandler.h"
#include "navigation/HeaderScrollableScrollRect.h"
#include "navigation/PageFixture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"

namespace vitrina {
namespace {

using engine::PointerSample;
using engine::Vec2;

// The element around the scroll views, for example a page swiper: records the drags it gets.
class Swiper : public engine::Component, public ui::IDragBeginHandler, public ui::IDragHandler, public ui::IDragEndHandler {
 public:
  void OnBeginDrag(ui::PointerEvent&) override { ++begins; }
  void OnDrag(ui::PointerEvent& e) override { moved = moved + e.delta; }
  void OnEndDrag(ui::PointerEvent&) override { ++ends; }
  void Clear() {
    begins = ends = 0;
    moved = {};
  }
  int begins = 0;
  int ends = 0;
  Vec2 moved;
};

// One finger on a real event system, one pointer sample per frame.
class FingerFixture : public testing::PageFixture {
 protected:
  FingerFixture() { ui::EventSystem::Install(runtime); }

  void Press(Vec2 at) {
    finger = at;
    Send(PointerSample::Phase::Down);
  }
  void Move(float dx, float dy) {
    finger = finger + Vec2{dx, dy};
    Send(PointerSample::Phase::Move);
  }
  void Release() { Send(PointerSample::Phase::Up); }

 private:
  void Send(PointerSample::Phase phase) {
    runtime.input().QueuePointer({phase, 0, finger});
    runtime.Step(testing::kFrame);
  }

  Vec2 finger;
};

// A page, inside a swiper, with a 400-high header over a list that can move 2000 pixels.
class CollapsingHeaderTest : public FingerFixture {
 protected:
  CollapsingHeaderTest() {
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& page = s.CreateRoot("page");
      page.SetRect({0, 0, 720, 1280});
      swiper = &page.AddComponent<Swiper>();
      parts = AddHeaderAndList(page);
    });
  }

  float Collapse() const { return parts.header->currentPos; }
  float Picture() const { return parts.header->imageAnim->CurrentNormalizedTime(0); }
  float ListPosition() const { return parts.list->verticalNormalizedPosition(); }

  static constexpr Vec2 kOnList{360, 400};
  static constexpr Vec2 kOnHeader{360, 1080};

  Swiper* swiper = nullptr;
  HeaderAndList parts{};
};

TEST_F(CollapsingHeaderTest, OneUpAndDownDragCollapsesTheHeaderScrollsTheListAndExpandsTheHeaderAgain) {
  Press(kOnList);
  Move(0, 20);  // the drag begins: the header takes it
  EXPECT_TRUE(parts.header->dragging);
  for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
    Move(0, 100);  // a quarter of the 400-pixel header
    EXPECT_FLOAT_EQ(Collapse(), expected);
    EXPECT_FLOAT_EQ(Picture(), expected);
    EXPECT_EQ(ListPosition(), 1);
  }
  Move(0, 100);  // collapsed: the list takes over
  EXPECT_TRUE(parts.list->inited);
  Move(0, 100);
  Move(0, 100);
  EXPECT_FLOAT_EQ(ListPosition(), 0.9f);  // 200 of the 2000 pixels the content can move
  EXPECT_EQ(Collapse(), 1);

  Move(0, -150);  // down: the list scrolls back first
  EXPECT_FLOAT_EQ(ListPosition(), 0.975f);
  EXPECT_EQ(Collapse(), 1);
  Move(0, -100);  // reaches its top
  EXPECT_EQ(ListPosition(), 1);
  EXPECT_EQ(Collapse(), 1);
  Move(0, -100);  // then the header expands
  EXPECT_FLOAT_EQ(Collapse(), 0.75f);
  EXPECT_FLOAT_EQ(Picture(), 0.75f);
  EXPECT_FALSE(parts.list->inited);
  Move(0, -1000);
  EXPECT_EQ(Collapse(), 0);
  Release();
  EXPECT_FALSE(parts.header->dragging);
  EXPECT_EQ(swiper->begins + swiper->ends, 0);
}

// The same page drawn at 2 pixels a unit: the finger's pixels are measured against the header's
// and the list's size on the screen.
TEST_F(FingerFixture, UnderACanvasScaleTheHeaderAndTheListFollowTheFingerInScreenPixels) {
  HeaderAndList scaled{};
  runtime.screenSettings().width = 1440;
  runtime.screenSettings().height = 2560;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& page = s.CreateRoot("page");
    ui::Camera& camera = page.AddComponent<ui::Camera>();
    camera.SetViewport({0, 0, 1440, 2560});
    camera.SetScale(2);
    page.SetRect({0, 0, 720, 1280});
    scaled = AddHeaderAndList(page);
  });
  Press({720, 800});
  Move(0, 40);  // the drag begins
  Move(0, 200);  // a quarter of the header's 800 pixels on the screen
  EXPECT_FLOAT_EQ(scaled.header->currentPos, 0.25f);
  Move(0, 600);
  Move(0, 200);  // collapsed: the list takes over
  Move(0, 400);  // 200 of the 2000 units the content can move
  EXPECT_FLOAT_EQ(scaled.list->verticalNormalizedPosition(), 0.9f);
  Release();
}

TEST_F(CollapsingHeaderTest, WithTheHeaderCollapsedADownwardDragReachesTheListTopBeforeItExpandsTheHeader) {
  parts.header->currentPos = 1;
  parts.list->SetVerticalNormalizedPosition(0.95f);
  Press(kOnList);
  Move(0, -20);  // the list takes it
  Move(0, -50);
  EXPECT_FLOAT_EQ(ListPosition(), 0.975f);
  Move(0, -100);
  EXPECT_EQ(ListPosition(), 1);
  EXPECT_EQ(Collapse(), 1);
  Move(0, -100);  // the header starts following the drag, and this movement expands it already
  EXPECT_FLOAT_EQ(Collapse(), 0.75f);
  EXPECT_FLOAT_EQ(Picture(), 0.75f);
  Move(0, -100);
  EXPECT_FLOAT_EQ(Collapse(), 0.5f);
  Release();

  parts.header->element().SetActive(false);
  parts.header->element().SetActive(true);  // enabling the header resets it
  EXPECT_EQ(Collapse(), 0);
}

TEST_F(CollapsingHeaderTest, WithTheHeaderCollapsedAndTheListAtItsTopADownwardDragExpandsTheHeaderAtOnce) {
  for (Vec2 start : {kOnList, kOnHeader}) {
    SCOPED_TRACE(start.y);
    parts.header->currentPos = 1;
    Press(start);
    Move(0, -20);
    Move(0, -100);
    EXPECT_FLOAT_EQ(Collapse(), 0.75f);
    EXPECT_EQ(ListPosition(), 1);
    Release();
  }
}

TEST_F(CollapsingHeaderTest, AHorizontalDragOnTheHeaderOrTheListGoesToTheElementAroundThem) {
  // A vertical drag that ends while the list scrolls leaves the header as it was in that drag.
  Press(kOnList);
  Move(0, 20);
  Move(0, 400);
  Move(0, 50);
  Move(0, 50);
  Release();
  const float listBefore = ListPosition();
  ASSERT_LT(listBefore, 1);

  for (Vec2 start : {kOnHeader, kOnList}) {
    SCOPED_TRACE(start.y);
    swiper->Clear();
    Press(start);
    Move(30, 2);
    Move(50, -3);
    Move(50, 4);
    Release();
    EXPECT_EQ(swiper->begins, 1);
    EXPECT_EQ(swiper->ends, 1);
    EXPECT_FLOAT_EQ(swiper->moved.x, 100);
    EXPECT_EQ(Collapse(), 1);
    EXPECT_EQ(ListPosition(), listBefore);
  }
}

// A 400 x 400 scroll view over an 800 x 800 content, inside a swiper.
class CustomScrollRectTest : public FingerFixture {
 protected:
  CustomScrollRectTest() {
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& page = s.CreateRoot("page");
      page.SetRect({0, 0, 720, 1280});
      outer = &page.AddComponent<Swiper>();
      engine::Element& viewport = page.CreateChild("view");
      viewport.SetRect({0, 0, 400, 400});
      engine::Element& content = viewport.CreateChild("content");
      content.SetRect({0, 0, 800, 800});
      view = &viewport.AddComponent<CustomScrollRect>();
      view->SetContent(&content);
    });
  }

  Swiper* outer = nullptr;
  CustomScrollRect* view = nullptr;
};

TEST_F(CustomScrollRectTest, AScrollViewKeepsTheDragsAlongItsAxesAndPassesTheOthersOn) {
  struct Case {
    bool horizontal;
    bool vertical;
    Vec2 first;  // the movement that begins the drag
    bool kept;
  };
  const Case cases[] = {
      {true, true, {30, 0}, true},   {true, true, {0, 30}, true},  {true, true, {20, 20}, true},
      {true, false, {30, 5}, true},  {true, false, {20, 20}, true}, {true, false, {5, 30}, false},
      {false, true, {5, 30}, true},  {false, true, {20, 20}, false}, {false, true, {30, 5}, false},
      {false, false, {0, 30}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "h=" << c.horizontal << " v=" << c.vertical << " first=" << c.first.x << ","
                                      << c.first.y);
    view->SetHorizontal(c.horizontal);
    view->SetVertical(c.vertical);
    view->SetNormalizedPosition({0.5f, 0.5f});
    outer->Clear();
    Press({200, 200});
    Move(c.first.x, c.first.y);
    Move(c.first.x, c.first.y);
    Release();
    const bool moved = !(view->normalizedPosition() == Vec2{0.5f, 0.5f});
    EXPECT_EQ(moved, c.kept);
    EXPECT_EQ(outer->begins, c.kept ? 0 : 1);
    EXPECT_EQ(outer->ends, c.kept ? 0 : 1);
    if (!c.kept) {
      EXPECT_EQ(outer->moved, c.first);
    }
  }
}

}  // namespace
}  // namespace vitrina
