/*
 * Checks how an element's rectangle is worked out from its parent, and how the drawn shape follows
 * from that rectangle. Each layout test builds a root through the fixture, hangs children below
 * it, then changes the parent, the screen size or the transform and reads the result back.
 * Coordinates start at the lower left with y pointing up, so insets read left, bottom, right, top.
 * The last test is about class names and uses the root just as a place to add components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina::engine {

// Stands outside the unnamed namespace, so its full name carries the plain vitrina::engine prefix
// that typeName() has to strip.
class ProbeComponent : public Component {};

namespace {

class NamedComponent : public Component {
 public:
  std::string typeName() const override { return "Custom"; }
};

template <typename T>
class Templated : public Component {};

// Compares within a thousandth, as turning and scaling leave small rounding errors in the floats.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

class LayoutTest : public ::testing::Test {
 protected:
  // The pointer leaves the builder through a captured reference, which works because Load runs the
  // builder before it returns.
  Element& Root() {
    Element* root = nullptr;
    runtime.screen().Load([&](Screen& s) { root = &s.CreateRoot("root"); });
    return *root;
  }
  Runtime runtime;
};

TEST_F(LayoutTest, AnchorsAndInsetsResolveAgainstTheParentsCurrentSize) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax;
    EdgeInsets insets;
    Rect at400x800, at800x400;
  };
  // An edge is its anchor's share of the parent's size, moved inwards by its inset. First row at
  // 400x800: x = 10, width = 400 - 10 - 30 = 360, height = 800 - 20 - 40 = 740. Negative insets
  // push an edge outwards, so the bar whose two y anchors meet at 800 reaches from 700 to 800.
  const std::vector<Case> cases = {
      {"stretched with margins", {0, 0}, {1, 1}, {10, 20, 30, 40}, {10, 20, 360, 740}, {10, 20, 760, 340}},
      {"top bar of fixed height", {0, 1}, {1, 1}, {0, -100, 0, 0}, {0, 700, 400, 100}, {0, 300, 800, 100}},
      {"fixed box at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25, -50, -25}, {150, 375, 100, 50}, {350, 175, 100, 50}},
      {"right half", {0.5f, 0}, {1, 1}, {}, {200, 0, 200, 800}, {400, 0, 400, 400}},
  };
  Element& root = Root();
  root.SetRect({0, 0, 400, 800});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Element& e = root.CreateChild(c.what);
    e.SetAnchors(c.anchorMin, c.anchorMax);
    e.SetInsets(c.insets);
    // From the second case on, the root is still 800x400 from the case before and has to be put
    // back first.
    root.SetRect({0, 0, 400, 800});
    ExpectRectNear(e.rect(), c.at400x800);
    root.SetRect({0, 0, 800, 400});
    ExpectRectNear(e.rect(), c.at800x400);
    // Resizing the parent changes the resolved rectangle but leaves the stored insets as they
    // were.
    EXPECT_EQ(e.insets(), c.insets);
  }
}

TEST_F(LayoutTest, AStretchedRootFollowsTheScreenSizeAndSetRectKeepsTheAnchors) {
  runtime.screenSettings().width = 1080;
  runtime.screenSettings().height = 1920;
  Element& root = Root();
  root.Stretch();
  Element& bar = root.CreateChild("bar");
  bar.SetAnchors({0, 1}, {1, 1});
  // SetRect turns the rectangle into insets against the anchors already set: the bottom is 1820 -
  // 1920 = -100, and the other three edges lie on their anchors and give 0.
  bar.SetRect({0, 1820, 1080, 100});
  EXPECT_EQ(bar.insets(), (EdgeInsets{0, -100, 0, 0}));

  // Nothing is told about the change; the next rect() already gives the new size, with the bar at
  // 1080 - 100 = 980.
  std::swap(runtime.screenSettings().width, runtime.screenSettings().height);  // to landscape
  EXPECT_EQ(root.rect(), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(bar.rect(), (Rect{0, 980, 1920, 100}));

  bar.SetPivot({0, 1});
  // The top-left corner stays at (0, 1080), so a height of 200 puts the lower edge at 880.
  bar.SetSize({500, 200});  // about its top-left corner
  EXPECT_EQ(bar.rect(), (Rect{0, 880, 500, 200}));
}

TEST_F(LayoutTest, ScaleAndRotationTurnAboutThePivotAndHitTestsFollowTheDrawnShape) {
  Element& root = Root();
  root.SetRect({100, 100, 1000, 1000});
  Element& card = root.CreateChild("card");
  card.SetRect({0, 0, 200, 100});
  card.SetRotation(90);  // about its centre (200, 150) on the canvas: now 100 wide and 200 high
  ExpectRectNear(card.ScreenRect(), {150, 50, 100, 200});
  EXPECT_TRUE(card.ContainsCanvasPoint({200, 230}));   // inside the turned card only
  EXPECT_FALSE(card.ContainsCanvasPoint({280, 150}));  // inside the upright one only

  card.SetPivot({0, 0});
  card.SetScale(2);
  // About its lower-left corner (100, 100): 200 wide and 400 high, to the left of the corner.
  ExpectRectNear(card.ScreenRect(), {-100, 100, 200, 400});
  EXPECT_TRUE(card.ContainsCanvasPoint({0, 450}));
  EXPECT_FALSE(card.ContainsCanvasPoint({150, 150}));

  // A child of a turned parent turns with it.
  Element& badge = card.CreateChild("badge");
  // At the card's lower-left corner, doubled to 20 by 20 and turned to the left of that corner: x
  // runs from 80 to 100.
  badge.SetRect({0, 0, 10, 10});
  ExpectRectNear(badge.ScreenRect(), {80, 100, 20, 20});
  // A card scaled to nothing has no area, so even its pivot point is no hit.
  card.SetScale(0);
  EXPECT_FALSE(card.ContainsCanvasPoint({100, 100}));
}

TEST_F(LayoutTest, ComponentsNameTheirClassWithoutNamespaces) {
  Element& root = Root();
  EXPECT_EQ(root.AddComponent<ProbeComponent>().typeName(), "ProbeComponent");
  EXPECT_EQ(root.AddComponent<NamedComponent>().typeName(), "Custom");
  // rfind with position 0 tests the start of the name; the spelling of std::string inside the
  // brackets differs between standard libraries.
  EXPECT_EQ(root.AddComponent<Templated<std::string>>().typeName().rfind("Templated<", 0), 0u);
}

}  // namespace
}  // namespace vitrina::engine
