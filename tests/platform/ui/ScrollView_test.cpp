#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {
namespace {

using engine::PointerSample;
using engine::Vec2;

// Keeps vertical drags and hands horizontal ones to the element above it.
class VerticalOnlyView : public ScrollView {
 public:
  // Decides once who owns the drag: the later drag and end calls only look at passedTo, so a
  // gesture that changes direction halfway stays where it began. A tie between the two axes goes
  // to the parent.
  void OnBeginDrag(PointerEvent& e) override {
    passedTo = nullptr;
    if (std::abs(e.delta.x) < std::abs(e.delta.y)) {
      ScrollView::OnBeginDrag(e);
      return;
    }
    // The parent must exist, because a null passedTo means that the view keeps the drag. Starting
    // at the parent also keeps the event from coming straight back to this view.
    passedTo = element().parent();
    ExecuteEvents::ExecuteHierarchy<IDragBeginHandler>(passedTo, e);
  }
  void OnDrag(PointerEvent& e) override {
    if (passedTo == nullptr) {
      ScrollView::OnDrag(e);
    } else {
      ExecuteEvents::ExecuteHierarchy<IDragHandler>(passedTo, e);
    }
  }
  void OnEndDrag(PointerEvent& e) override {
    if (passedTo == nullptr) {
      ScrollView::OnEndDrag(e);
    } else {
      ExecuteEvents::ExecuteHierarchy<IDragEndHandler>(passedTo, e);
    }
  }
  engine::Element* passedTo = nullptr;
};

class Pager : public engine::Component, public IDragBeginHandler, public IDragHandler, public IDragEndHandler {
 public:
  void OnBeginDrag(PointerEvent&) override { ++events; }
  // Adds up only the drag events, so the distance covered by the event that begins the drag is not
  // in the sum.
  void OnDrag(PointerEvent& e) override { moved += e.delta.x; }
  void OnEndDrag(PointerEvent&) override { ++events; }
  int events = 0;
  float moved = 0;
};

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() { EventSystem::Install(runtime); }

  // Queues a whole gesture and plays it in one frame. The first half of the way only begins the
  // drag, so content moves by the second half: a drag of 100 scrolls by 50.
  void Drag(Vec2 from, Vec2 to) {
    runtime.input().QueuePointer({PointerSample::Phase::Down, 0, from});
    runtime.input().QueuePointer({PointerSample::Phase::Move, 0, from + (to - from) * 0.5f});
    runtime.input().QueuePointer({PointerSample::Phase::Move, 0, to});
    runtime.input().QueuePointer({PointerSample::Phase::Up, 0, to});
    runtime.Step();
  }

  // A 100 x 200 viewport at the origin with a 100 x 600 content, shown from its top.
  template <typename View>
  View& MakeList(engine::Element& parent) {
    engine::Element& viewport = parent.CreateChild("viewport");
    viewport.SetRect({0, 0, 100, 200});
    engine::Element& content = viewport.CreateChild("content");
    content.SetRect({0, 0, 100, 600});
    View& view = viewport.AddComponent<View>();
    view.SetContent(&content);
    view.SetHorizontal(false);
    view.SetVerticalNormalizedPosition(1);
    return view;
  }

  engine::Runtime runtime;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentAndClampsItAtBothEnds) {
  ScrollView& list = MakeList<ScrollView>(runtime.screen().CreateRoot("screen"));
  engine::Element& content = *list.content();
  EXPECT_FLOAT_EQ(content.rect().y, -400);
  std::vector<float> positions;
  // Subscribed after the list has been set to its top, so that first positioning is not recorded.
  list.onValueChanged.Subscribe([&](Vec2 p) { positions.push_back(p.y); });

  Drag({50, 20}, {60, 120});  // up by 100: the first 50 begin the drag, the next 50 scroll
  EXPECT_FLOAT_EQ(content.rect().y, -350);
  EXPECT_FLOAT_EQ(content.rect().x, 0);  // no horizontal scrolling
  // Of the 400 units of range 350 are left below: 350 / 400 = 0.875.
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.875f, 1e-6);
  // The second half alone is 1000 units, far more than the range, so the content must stop at its
  // end.
  Drag({50, 0}, {50, 2000});
  EXPECT_FLOAT_EQ(content.rect().y, 0);
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0);
  Drag({50, 190}, {50, -3000});
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);
  // One value for each drag: the move that begins a drag reports nothing.
  EXPECT_EQ(positions, (std::vector<float>{0.875f, 0, 1}));
  EXPECT_FALSE(list.dragging());

  list.SetVerticalNormalizedPosition(-1);
  EXPECT_FLOAT_EQ(content.rect().y, 0);
  list.element().SetScale(2);  // a scaled view scrolls by screen pixels over its scale
  list.SetVerticalNormalizedPosition(1);
  // Half of the 200 pixels scroll, and 100 pixels over a scale of 2 are 50 units, from -400 to
  // -350.
  Drag({50, 50}, {50, 250});
  EXPECT_FLOAT_EQ(content.rect().y, -350);
}

TEST_F(ScrollViewTest, ContentThatFitsRestsAtTheTopLeftAndDestroyedContentIsLetGo) {
  engine::Element& viewport = runtime.screen().CreateRoot("viewport");
  viewport.SetRect({0, 0, 100, 200});
  engine::Element& content = viewport.CreateChild("content");
  content.SetRect({30, -10, 80, 150});
  ScrollView& view = viewport.AddComponent<ScrollView>();
  view.SetContent(&content);
  // With no range on either axis the requested 0.5 is ignored: x becomes 0, and y becomes 200 -
  // 150 = 50, which puts the content's top edge on the viewport's.
  view.SetNormalizedPosition({0.5f, 0.5f});
  EXPECT_EQ(content.rect(), (engine::Rect{0, 50, 80, 150}));
  EXPECT_EQ(view.normalizedPosition(), (Vec2{0, 1}));

  runtime.screen().Destroy(content);
  runtime.Step();
  EXPECT_EQ(view.content(), nullptr);
  // Without content the call must do nothing, and the position reads as it does for content that
  // fits.
  view.SetNormalizedPosition({1, 0});
  EXPECT_EQ(view.normalizedPosition(), (Vec2{0, 1}));
}

TEST_F(ScrollViewTest, ADerivedViewCanPassDragsOnToItsParent) {
  engine::Element& page = runtime.screen().CreateRoot("page");
  page.SetRect({0, 0, 720, 1280});
  Pager& pager = page.AddComponent<Pager>();
  VerticalOnlyView& list = MakeList<VerticalOnlyView>(page);

  // The first half moves by (20, 2), so the drag is passed on. The pager counts the begin and the
  // end, and the second half gives it the 20 units.
  Drag({50, 100}, {90, 104});  // mostly horizontal: the pager takes it
  EXPECT_EQ(pager.events, 2);
  EXPECT_FLOAT_EQ(pager.moved, 20);
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);

  // The first half moves by (1, 50), so the list keeps the drag and the pager's count stays at 2.
  Drag({50, 20}, {52, 120});  // mostly vertical: the list scrolls
  EXPECT_EQ(pager.events, 2);
  EXPECT_LT(list.verticalNormalizedPosition(), 1);
}

TEST_F(ScrollViewTest, WithASnapStepContentLetGoBetweenRowsSettlesOnTheNearestWholeRow) {
  // Four rows of 44 in view, ten in the content: the content's bottom edge runs from -264 (the
  // top of the list in view) to 0.
  engine::Element& viewport = runtime.screen().CreateRoot("viewport");
  viewport.SetRect({0, 0, 100, 176});
  engine::Element& content = viewport.CreateChild("content");
  content.SetRect({0, 0, 100, 440});
  ScrollView& view = viewport.AddComponent<ScrollView>();
  view.SetContent(&content);
  view.SetHorizontal(false);
  view.SetSnapStep(44);
  struct Case {
    float letGoAt;
    float restsAt;
  };
  for (const Case c : {Case{-244, -264}, Case{-234, -220}, Case{-100, -88}, Case{-14, 0}, Case{-132, -132}}) {
    SCOPED_TRACE(c.letGoAt);
    content.SetRect({0, c.letGoAt, 100, 440});
    runtime.StepFrames(60);
    EXPECT_FLOAT_EQ(content.rect().y, c.restsAt);
    EXPECT_FALSE(view.moving());
  }

  // A drag of 70 units (its first half begins it) from the top lets go 35 down (the settling
  // begins in the frame of the release), and settles on the first row's end.
  view.SetVerticalNormalizedPosition(1);
  Drag({50, 20}, {50, 90});
  EXPECT_NEAR(content.rect().y, -229, 1);
  runtime.StepFrames(60);
  EXPECT_FLOAT_EQ(content.rect().y, -220);

  view.SetInertia(true);  // inertia rests where it runs out
  content.SetRect({0, -234, 100, 440});
  runtime.StepFrames(60);
  EXPECT_FLOAT_EQ(content.rect().y, -234);
}

}  // namespace
}  // namespace vitrina::ui
