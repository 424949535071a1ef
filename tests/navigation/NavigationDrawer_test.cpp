/*
 * Drives a drawer in the full screen tree with finger samples and direct calls, then checks the
 * activity's open flag, the animators and the section stacks. Samples are queued, so a frame has
 * to be stepped before they count, and a pushed or popped area needs kTransitionFrames to finish
 * its fade. The open flag belongs to the activity, and the drawer, its button, its items and the
 * closer all act on it. The last test runs a drawer with no activity around it.
 */
#include "navigation/NavigationDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/ShellFixture.h"
#include "platform/engine/Log.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;
using Stack = std::vector<Section*>;

class NavigationDrawerTest : public testing::ShellFixture {
 protected:
  NavigationDrawerTest() { Build(); }

  // Opens the drawer as the button does and lets its animations settle.
  void OpenDrawer() {
    // ShowOrHide is a toggle, so the drawer has to be closed on entry. On an open one it would
    // fail the assertion, which returns from this helper only, not from the test.
    drawer->ShowOrHide();
    Step(kTransitionFrames);
    ASSERT_TRUE(DrawerOpen());
  }
};

TEST_F(NavigationDrawerTest, AReleasedDragOpensOrClosesTheDrawerOnlyPastHalfOfItsWidth) {
  // The panel is 0.6875 x 1080 = 742.5 pixels wide; half-way is 371.25 pixels from where the drag began.
  struct Case {
    bool openBefore;
    float dx;
    bool openAfter;
  };
  // Exactly half, 371.25 pixels, leaves the drawer as it was in both directions, while 372 changes
  // it. A drag further towards the current state changes nothing.
  const std::vector<Case> cases = {
      {false, 371.25f, false}, {false, 372, true},  {false, 900, true},     {false, -300, false},
      {true, -371.25f, true},  {true, -372, false}, {true, -900, false}, {true, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("open before " + std::to_string(c.openBefore) + ", dx " + std::to_string(c.dx));
    if (DrawerOpen() != c.openBefore) drawer->ShowOrHide();
    Step(kTransitionFrames);
    // A closing drag starts at 700, still on the 742.5-pixel panel. For dx -372 it begins at 690
    // and ends at 318, so the drawer measures -372.
    const float from = c.dx < 0 ? 700 : 100;
    const float begin = from + (c.dx < 0 ? -10.0f : 10.0f);
    // The drag begins 10 pixels from the press; the drawer measures from there.
    Drag({from, 900}, {begin + c.dx, 900});
    EXPECT_EQ(DrawerOpen(), c.openAfter);
    EXPECT_EQ(drawerAnim->GetBool("navigation"), c.openAfter);
    EXPECT_FALSE(drawerAnim->GetBool("swiping"));
    EXPECT_EQ(buttonAnim->CurrentStateName(), c.openAfter ? "Bar" : "Bar_Back");
    EXPECT_EQ(buttonAnim->speed(), 1);
  }
}

TEST_F(NavigationDrawerTest, DuringADragThePanelAndTheIconFollowTheFinger) {
  Press({100, 900});
  Step();
  MoveTo({110, 900});
  Step();
  // A quarter of the panel is 185.625 pixels, so the finger goes to 295.625. The first 10 pixels
  // only pass the drag threshold and do not count.
  MoveTo({110 + 742.5f * 0.25f, 900});
  Step();
  EXPECT_TRUE(drawerAnim->GetBool("swiping"));
  EXPECT_EQ(drawerAnim->CurrentStateName(), "IdleToShow");
  // The tolerance is wider than the icon's because IdleToShow may still advance a little by
  // itself.
  EXPECT_NEAR(drawerAnim->CurrentNormalizedTime(), 0.25f, 1e-3f);
  EXPECT_EQ(buttonAnim->CurrentStateName(), "Bar");
  EXPECT_NEAR(buttonAnim->CurrentNormalizedTime(), 0.25f, 1e-6f);
  EXPECT_EQ(buttonAnim->speed(), 0);
  // Past the full width the open fraction stays at 1.
  MoveTo({110 + 2000, 900});
  Step();
  EXPECT_NEAR(drawerAnim->CurrentNormalizedTime(), 1, 1e-3f);
  Release({110 + 2000, 900});
  Step();
  EXPECT_TRUE(DrawerOpen());
}

TEST_F(NavigationDrawerTest, OnlyAHorizontalDragOverTheDrawerWithOneAreaShownReachesIt) {
  // Vertical first: not the drawer's.
  Drag({100, 900}, {600, 300});
  // 500 pixels to the right would be past half, but the first 10 pixels go about 6.4 right and 7.7
  // down, which makes the drag vertical.
  EXPECT_FALSE(DrawerOpen());
  EXPECT_FALSE(drawerAnim->GetBool("swiping"));
  // Outside the drawer's rectangle.
  Drag({900, 900}, {1079, 900});
  EXPECT_FALSE(drawerAnim->GetBool("swiping"));
  // With a second area stacked the drawer does not open.
  nav->PushSection(1);
  Step(kTransitionFrames);
  Drag({100, 900}, {900, 900});
  EXPECT_FALSE(DrawerOpen());
  EXPECT_FALSE(drawerAnim->GetBool("swiping"));
  // With the drawer turned off neither.
  nav->PopTopSection();
  Step(kTransitionFrames);
  // With one area left again, navEnabled is what keeps the next drag from opening the drawer.
  nav->navEnabled = false;
  Drag({100, 900}, {900, 900});
  EXPECT_FALSE(DrawerOpen());
}

TEST_F(NavigationDrawerTest, AnOpenDrawerCanBeDraggedClosedOverASecondArea) {
  nav->PushSection(1);
  Step(kTransitionFrames);
  OpenDrawer();
  // The activity hands drags on only with one area shown; the drawer itself still takes one.
  ui::PointerEvent begin;
  begin.position = {700, 900};
  begin.delta = {-10, 0};
  drawer->OnBeginDrag(begin);
  ui::PointerEvent end = begin;
  // 400 pixels to the left is past 371.25, and OnEndDrag decides from its own event, with no
  // OnDrag before it.
  end.position = {700 - 400, 900};
  drawer->OnEndDrag(end);
  EXPECT_FALSE(DrawerOpen());
}

TEST_F(NavigationDrawerTest, AShortDragThatBeganOnAButtonStillTapsIt) {
  int taps = 0;
  // The button lies on the page beneath the drawer's canvas, which lets the press through. It
  // spans 500 to 700 on both axes, so (560, 600) is inside and (520, 800) is not.
  engine::Element& buttonElement = PageOf(0, 0)->element().CreateChild("Play");
  buttonElement.SetRect({500, 500, 200, 200});
  buttonElement.AddComponent<ui::Button>().onClick.Subscribe([&taps] { ++taps; });
  Drag({520, 520}, {560, 600});
  EXPECT_EQ(taps, 1);
  // Released outside the button: no tap.
  Drag({520, 520}, {520, 800});
  EXPECT_EQ(taps, 1);
}

TEST_F(NavigationDrawerTest, DrawerItemsOpenTheirAreaAfterClosingTheDrawer) {
  struct Case {
    std::string action;
    int area;  // -1: only the bottom area stays
  };
  // An action is not always its area's index: "7" leads to area 8 and "8" to area 9. An unknown
  // action such as "x" opens no area but still closes the drawer.
  const std::vector<Case> cases = {{"1", 1}, {"4", 4}, {"7", 8}, {"8", 9}, {"0", -1}, {"5", -1}, {"6", -1}, {"x", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + c.action);
    // Area 2 is stacked first to show that an item replaces what lies above the bottom area
    // instead of adding to it.
    nav->PushSection(2);
    Step(kTransitionFrames);
    OpenDrawer();
    drawerItem->_ButtonPressed(c.action);
    Step(kTransitionFrames);
    EXPECT_FALSE(DrawerOpen());
    const Stack expected = c.area < 0 ? Stack{AreaAt(0)} : Stack{AreaAt(0), AreaAt(c.area)};
    EXPECT_EQ(nav->sectionStack, expected);
    if (c.area >= 0) {
      EXPECT_EQ(AreaAt(c.area)->sectionStack, Stack{PageOf(c.area, 0)});
    }
    EXPECT_EQ(button->image->texture(), c.area < 0 ? menuIcon : backIcon);
    nav->PopAllSubSections();
    Step(kTransitionFrames);
  }
}

TEST_F(NavigationDrawerTest, TheDrawerButtonTogglesTheDrawerWithOneAreaAndGoesBackWithTwo) {
  ASSERT_EQ(nav->sectionStack, Stack{AreaAt(0)});
  Press({80, kHeight - 80});
  Step();
  Release({80, kHeight - 80});
  Step();
  EXPECT_TRUE(DrawerOpen());
  EXPECT_EQ(buttonAnim->CurrentStateName(), "Bar");
  button->_OnButtonPressed();
  EXPECT_FALSE(DrawerOpen());
  EXPECT_EQ(buttonAnim->CurrentStateName(), "Bar_Back");

  nav->PushSubActivityWithSection(1, 0);
  Step(kTransitionFrames);
  AreaAt(1)->PushSection(1);
  Step(kTransitionFrames);
  EXPECT_EQ(button->image->texture(), backIcon);
  // Sounds played before this point are dropped, so the list holds only what the next press plays.
  sink->Clear();
  button->_OnButtonPressed();
  Step(kTransitionFrames);
  EXPECT_FALSE(DrawerOpen());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"0-tap.wav"});
  // Back pops area 1's second page first; the icon stays the back icon until one area is left.
  EXPECT_EQ(AreaAt(1)->sectionStack, Stack{PageOf(1, 0)});
  EXPECT_EQ(button->image->texture(), backIcon);
  button->_OnButtonPressed();
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, Stack{AreaAt(0)});
  EXPECT_EQ(button->image->texture(), menuIcon);
}

TEST_F(NavigationDrawerTest, ShowOrHideBringsTheDrawerListBackToTheTop) {
  engine::Element& list = drawer->element().CreateChild("List");
  list.SetRect({0, 0, 742.5f, 1700});
  engine::Element& content = list.CreateChild("content");
  content.SetRect({0, 0, 742.5f, 4000});
  drawer->scrollRect = &list.AddComponent<CustomScrollRect>();
  drawer->scrollRect->SetContent(&content);
  // 0 is the bottom of the 2300 pixels the list can scroll, and 1 is the top.
  drawer->scrollRect->SetVerticalNormalizedPosition(0);
  drawer->ShowOrHide();
  EXPECT_FLOAT_EQ(drawer->scrollRect->verticalNormalizedPosition(), 1);
  EXPECT_TRUE(drawerAnim->GetBool("navigation"));
}

TEST_F(NavigationDrawerTest, TheCloserClosesOnlyAnOpenDrawerOfAnEnabledActivity) {
  closer->CloseDrawer();
  EXPECT_FALSE(DrawerOpen());
  OpenDrawer();
  nav->navEnabled = false;
  closer->CloseDrawer();
  EXPECT_TRUE(DrawerOpen());
  nav->navEnabled = true;
  closer->CloseDrawer();
  EXPECT_FALSE(DrawerOpen());
}

TEST(NavigationDrawerAlone, ADrawerWithoutANavigationActivityLogsAndStaysInert) {
  engine::Runtime runtime;
  // The capture has to exist before Load, because the message is logged by the time Load returns.
  engine::LogCapture log;
  NavigationDrawer* drawer = nullptr;
  runtime.screen().Load([&](engine::Screen& s) { drawer = &s.CreateRoot("Lonely").AddComponent<NavigationDrawer>(); });
  EXPECT_EQ(log.Count("Navigation Drawer needs a parent NavigationActivity"), 1);
  EXPECT_EQ(drawer->navigationActivity, nullptr);
  drawer->ShowOrHide();
  ui::PointerEvent e;
  drawer->OnDrag(e);
  drawer->OnEndDrag(e);
  EXPECT_EQ(drawer->canvasAnim, nullptr);
}

}  // namespace
}  // namespace vitrina
