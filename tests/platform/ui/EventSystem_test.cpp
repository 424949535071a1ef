/*
 * Feeds pointer samples into a Runtime and checks which elements receive which events, in what
 * order and with what positions. Samples are queued on the input and dispatched by the EventSystem
 * during Step; hit testing picks the topmost element, and the event then goes to the nearest
 * ancestor that handles it. Receivers on the elements write to a journal shared through the
 * fixture, and most tests compare that journal with expected lines. Hit testing and upward
 * delivery are also called directly, without any pointer samples.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectMask.h"

namespace vitrina::ui {
namespace {

using engine::PointerSample;
using engine::Rect;
using engine::Vec2;

// Whole coordinates print without decimals, which keeps the expected journal lines short.
std::string Format(Vec2 v) {
  std::ostringstream out;
  out << v.x << "," << v.y;
  return out.str();
}

// Takes every pointer event and writes one line per event into a shared journal:
// "<element> <event> pos=<x,y> delta=<x,y> press=<x,y>" (taps add " dragging" after a drag).
class Recorder : public engine::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragBeginHandler,
                 public IDragHandler,
                 public IDragEndHandler {
 public:
  // Holds a reference to the journal, so several recorders on different elements write into one
  // list and their relative order can be checked.
  explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
  void OnPointerDown(PointerEvent& e) override { Note("down", e); }
  // The line is written before the hook runs, so the journal has the up event even when the hook
  // switches the dispatcher off.
  void OnPointerUp(PointerEvent& e) override {
    Note("up", e);
    if (onUp) onUp();
  }
  void OnPointerClick(PointerEvent& e) override { Note(e.dragging ? "tap dragging" : "tap", e); }
  void OnBeginDrag(PointerEvent& e) override { Note("begin", e); }
  void OnDrag(PointerEvent& e) override { Note("drag", e); }
  void OnEndDrag(PointerEvent& e) override { Note("end", e); }
  // Empty unless a test sets it; it lets a test act in the middle of a dispatch.
  std::function<void()> onUp;

 private:
  void Note(const char* what, const PointerEvent& e) {
    journal_.push_back(element().name() + " " + what + " pos=" + Format(e.position) + " delta=" + Format(e.delta) +
                       " press=" + Format(e.pressPosition));
  }
  std::vector<std::string>& journal_;
};

// Takes drags only, and hands a short drag that ends over the pressed tap receiver on as a tap.
class DragArea : public engine::Component, public IDragBeginHandler, public IDragHandler, public IDragEndHandler {
 public:
  // Keeps the element that was pressed, which can be a child of the element this component sits
  // on.
  void OnBeginDrag(PointerEvent& e) override { begins.push_back(e.selectedElement); }
  void OnDrag(PointerEvent&) override {}
  void OnEndDrag(PointerEvent& e) override {
    // The drag counts as a tap only if it ends inside the screen rectangle of the pressed element;
    // ending anywhere else drops it.
    if (e.selectedElement != nullptr && e.selectedElement->ScreenRect().Contains(e.position)) {
      ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(e.selectedElement, e);
    }
  }
  std::vector<engine::Element*> begins;
};

// The runtime is declared before the reference to its event system, because installing that system
// needs a constructed runtime. Tests build their elements with Load and drive them with Queue,
// Frame or Tap.
class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() : events(EventSystem::Install(runtime)) {}

  // The canvas exists only once the load callback has run, so its address is carried out through a
  // captured pointer. A test gets at its own elements in the same way.
  engine::Element& Load(const std::function<void(engine::Element& canvas)>& build) {
    engine::Element* canvas = nullptr;
    runtime.screen().Load([&](engine::Screen& s) {
      canvas = &s.CreateRoot("canvas");
      canvas->SetRect({0, 0, 720, 1280});
      build(*canvas);
    });
    return *canvas;
  }
  engine::Element& Child(engine::Element& parent, const std::string& name, Rect rect) {
    engine::Element& e = parent.CreateChild(name);
    e.SetRect(rect);
    return e;
  }
  // Only queues the sample, which lets a test put several into one step. Frame gives a sample a
  // step of its own.
  void Queue(PointerSample::Phase phase, Vec2 at, int id = 0) { runtime.input().QueuePointer({phase, id, at}); }
  void Frame(PointerSample::Phase phase, Vec2 at, int id = 0) {
    Queue(phase, at, id);
    runtime.Step();
  }
  // Press and release fall into the same step, so both must be handled in order and neither may be
  // lost.
  void Tap(Vec2 at, int id = 0) {
    Queue(PointerSample::Phase::Down, at, id);
    Queue(PointerSample::Phase::Up, at, id);
    runtime.Step();
  }

  engine::Runtime runtime;
  EventSystem& events;
  std::vector<std::string> journal;
};

TEST_F(EventSystemTest, ADragBeginsAtTheThresholdWithDeltasSinceThePreviousEventAndThePressPosition) {
  Load([&](engine::Element& canvas) { Child(canvas, "list", {0, 0, 720, 1280}).AddComponent<Recorder>(journal); });
  Frame(PointerSample::Phase::Down, {100, 100});
  Frame(PointerSample::Phase::Move, {105, 100});  // 5 px: below the 10 px threshold
  // The offset (8, 6) is exactly 10 long, so reaching the threshold is enough. The delta is 8,6
  // and not 3,6: the move below the threshold delivered no event, so the distance still counts
  // from the press.
  Frame(PointerSample::Phase::Move, {108, 106});  // 10 px away
  Frame(PointerSample::Phase::Move, {120, 90});
  Frame(PointerSample::Phase::Up, {120, 90});
  // The move that begins the drag sends no drag event as well. On release the order is up, tap,
  // end, so a tap receiver hears of the tap before the drag is closed. The drag delta 12,-16 is
  // (120, 90) minus (108, 106).
  const std::vector<std::string> expected = {
      "list down pos=100,100 delta=0,0 press=100,100",
      "list begin pos=108,106 delta=8,6 press=100,100",
      "list drag pos=120,90 delta=12,-16 press=100,100",
      "list up pos=120,90 delta=0,0 press=100,100",
      "list tap dragging pos=120,90 delta=0,0 press=100,100",
      "list end pos=120,90 delta=0,0 press=100,100",
  };
  EXPECT_EQ(journal, expected);
}

TEST_F(EventSystemTest, APressPositionRewrittenByAReceiverStaysForTheGestureButNotForTheThreshold) {
  // Overwrites the press position before the base class notes it, as a receiver with its own idea
  // of the starting point might.
  struct Rewriter : Recorder {
    using Recorder::Recorder;
    void OnPointerDown(PointerEvent& e) override {
      e.pressPosition = {0, 0};
      Recorder::OnPointerDown(e);
    }
  };
  Load([&](engine::Element& canvas) { Child(canvas, "list", {0, 0, 720, 1280}).AddComponent<Rewriter>(journal); });
  Queue(PointerSample::Phase::Down, {300, 300});
  Queue(PointerSample::Phase::Move, {300, 305});  // 305 px from the rewritten press, 5 from the real one
  Queue(PointerSample::Phase::Move, {300, 312});
  runtime.Step();
  // Just the down and the begin: the move of 5 px must not start a drag, though it lies far from
  // the rewritten position.
  ASSERT_EQ(journal.size(), 2u);
  // The delta is measured from the real press at (300, 300), while the event still carries the
  // position the receiver wrote.
  EXPECT_EQ(journal[1], "list begin pos=300,312 delta=0,12 press=0,0");
}

TEST_F(EventSystemTest, ATapEndingADragIsMarkedAndAButtonLosesItsTapToADragElsewhere) {
  Button* button = nullptr;
  DragArea* area = nullptr;
  engine::Element* buttonElement = nullptr;
  Load([&](engine::Element& canvas) {
    Child(canvas, "carousel", {0, 640, 720, 640}).AddComponent<Recorder>(journal);
    engine::Element& list = Child(canvas, "list", {0, 0, 720, 640});
    // The list takes drags but no taps, and the button inside it takes the taps. A press on the
    // button can therefore turn into a drag of its parent.
    area = &list.AddComponent<DragArea>();
    buttonElement = &Child(list, "button", {100, 100, 200, 100});
    button = &buttonElement->AddComponent<Button>();
  });
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });

  Tap({10, 700});
  Tap({20, 700}, -1);  // the mouse's main button
  // A tap writes three lines, down, up and tap, so the second tap's last line is at index 5.
  EXPECT_EQ(journal[1], "carousel up pos=10,700 delta=0,0 press=10,700");
  EXPECT_EQ(journal[2], "carousel tap pos=10,700 delta=0,0 press=10,700");
  EXPECT_EQ(journal[5], "carousel tap pos=20,700 delta=0,0 press=20,700");

  Tap({150, 150});
  EXPECT_EQ(clicks, 1);

  Frame(PointerSample::Phase::Down, {150, 150});
  Frame(PointerSample::Phase::Move, {150, 500});  // a drag of the list, off the button
  Frame(PointerSample::Phase::Up, {150, 500});
  // The release is over the list but 300 px above the button's upper edge, so neither the button
  // nor the drag area produces a click.
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(area->begins.size(), 1u);
  EXPECT_EQ(area->begins[0], buttonElement);  // still known as the element pressed

  Frame(PointerSample::Phase::Down, {150, 150});
  // The move of (20, 10) is about 22 px, past the threshold, so the list begins a drag although
  // the pointer never leaves the button.
  Frame(PointerSample::Phase::Move, {170, 160});  // a short drag that ends on the button
  Frame(PointerSample::Phase::Up, {170, 160});
  // Exactly one more click: if the button had also kept its own tap, the count would be 3.
  EXPECT_EQ(clicks, 2);  // handed on as a tap by the drag area
}

TEST_F(EventSystemTest, HitTestsFindTheTopmostElementInReverseDrawingOrder) {
  Load([&](engine::Element& canvas) {
    engine::Element& back = Child(canvas, "back", {0, 0, 720, 1280});
    Child(back, "backChild", {0, 0, 100, 100});
    Child(canvas, "front", {50, 50, 100, 100});
    Child(canvas, "inactive", {0, 0, 720, 200}).SetActive(false);
    Child(canvas, "faded", {0, 200, 720, 100}).SetOpacity(0);
    // Unlike the two elements before it, this one is active and opaque; only its group setting
    // lets the pointer through.
    Child(canvas, "glass", {0, 300, 720, 100}).AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    engine::Element& masked = Child(canvas, "masked", {0, 400, 360, 100});
    masked.AddComponent<RectMask>();
    // Twice as wide as the mask around it, so its right half, 360..720, lies outside and must not
    // be hit.
    Child(masked, "content", {0, 0, 720, 100});
    engine::Element& scaled = Child(canvas, "scaled", {400, 1000, 200, 200});
    scaled.SetScale(0.5f);  // about its centre: 450..550
    // A second root, drawn after the canvas. Its rectangle overlaps the canvas in layout
    // coordinates, but its camera shows it 2000 px to the right, so (2050, 50) on the screen is
    // (50, 50) inside it.
    engine::Element& world = canvas.screen().CreateRoot("world");  // drawn through a camera at x 2000
    world.SetRect({0, 0, 100, 100});
    world.AddComponent<Camera>().SetViewport({2000, 0, 720, 1280});
  });
  struct Case {
    Vec2 point;
    const char* expected;
  };
  // Each point isolates one rule. For the scaled element, half of 200 about the centre (500, 1100)
  // leaves 450..550 across, so 500 hits and 420 falls through to the back.
  const std::vector<Case> cases = {
      {{75, 75}, "front"},        // a later sibling over an earlier sibling's child
      {{20, 20}, "backChild"},    // a child over its parent
      {{500, 150}, "back"},       // an inactive element is skipped
      {{500, 250}, "back"},       // so is one that draws nothing
      {{500, 350}, "back"},       // and a group that lets rays through
      {{100, 450}, "content"},    // inside the mask
      {{500, 450}, "back"},       // content outside its mask
      {{500, 1100}, "scaled"},    // inside the scaled rectangle
      {{420, 1100}, "back"},      // outside it, though inside the unscaled one
      {{2050, 50}, "world"},      // through its camera
      {{60, 60}, "front"},        // the camera's root is not drawn at its canvas position
      {{800, 100}, nullptr},      // off the screen
  };
  for (const Case& c : cases) {
    engine::Element* hit = Raycaster::Raycast(runtime.screen(), c.point);
    // A miss is turned into the text "nothing", so a failure prints names instead of pointers.
    EXPECT_EQ(hit ? hit->name() : std::string("nothing"), c.expected ? c.expected : "nothing") << Format(c.point);
  }
}

TEST_F(EventSystemTest, EventsGoToTheNearestReceiverUpTheAncestors) {
  Recorder* inner = nullptr;
  engine::Element* leaf = nullptr;
  Load([&](engine::Element& canvas) {
    engine::Element& outer = Child(canvas, "outer", {0, 0, 720, 1280});
    outer.AddComponent<Recorder>(journal);
    engine::Element& middle = Child(outer, "middle", {0, 0, 360, 640});
    inner = &middle.AddComponent<Recorder>(journal);
    // The leaf has no receiver, so an event that hits it has to climb to reach one.
    leaf = &Child(middle, "leaf", {0, 0, 100, 100});
  });
  Tap({50, 50});
  EXPECT_EQ(journal.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The outer recorder must get nothing: delivery stops at the first receiver.
  for (const std::string& line : journal) EXPECT_EQ(line.rfind("middle ", 0), 0u) << line;

  journal.clear();
  inner->SetEnabled(false);  // a disabled receiver is passed over
  PointerEvent e;
  // The return value is the element that took the event, not the one the search started from.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IDragHandler>(leaf, e)->name(), "outer");
  EXPECT_EQ(journal, (std::vector<std::string>{"outer drag pos=0,0 delta=0,0 press=0,0"}));
  // The canvas has no drag receiver and no parent to climb to, so the result is null.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IDragHandler>(&runtime.screen().root(0), e), nullptr);
}

TEST_F(EventSystemTest, ADisabledDispatcherProcessesNothing) {
  Recorder* recorder = nullptr;
  Load([&](engine::Element& canvas) { recorder = &Child(canvas, "area", {0, 0, 720, 1280}).AddComponent<Recorder>(journal); });
  // The samples are still queued and the step still runs; only the dispatch is off.
  events.SetEnabled(false);
  Tap({10, 10});
  EXPECT_TRUE(journal.empty());

  events.SetEnabled(true);
  Frame(PointerSample::Phase::Down, {10, 10});
  events.SetEnabled(false);  // in the middle of a gesture: it is forgotten
  events.SetEnabled(true);
  Frame(PointerSample::Phase::Move, {10, 100});
  Frame(PointerSample::Phase::Up, {10, 100});
  // The single line is the down from before the switch. The later move is 90 px, well past the
  // threshold, yet it begins no drag because the press is no longer known.
  EXPECT_EQ(journal.size(), 1u);
  // Forgetting the gesture also clears the pressed state, although the up came after the
  // dispatcher was enabled again.
  EXPECT_FALSE(events.IsPointerPressed(0));

  journal.clear();
  // Switches the dispatcher off from inside its own delivery, so it has to check its state again
  // between the up and the tap.
  recorder->onUp = [&] { events.SetEnabled(false); };  // the tap that would follow is not delivered
  Tap({10, 10});
  // Down and up only; a delivered tap would be the third line.
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal.back().rfind("area up", 0), 0u);
}

}  // namespace
}  // namespace vitrina::ui
