/*
 * Drives an activity whose sections are areas with pages of their own, and checks the two levels
 * of stack this gives: the activity's stack of areas and each area's stack of pages. Showing the
 * activity puts the first area and its first page on the stacks, and pushes have no effect before
 * that. Afterwards a push can address an area alone or an area together with one of its pages.
 * Checks made without a step in between prove that a change is immediate, and those made after
 * stepping frames follow the animation.
 */
#include "navigation/Activity.h"

#include <gtest/gtest.h>

#include <vector>

#include "navigation/PageFixture.h"
#include "platform/engine/Log.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;
using Stack = std::vector<Section*>;

// An activity "nav" whose first child "mainView" holds area 0 (two pages) and area 1 (three).
class ActivityTest : public testing::PageFixture {
 protected:
  // The indices in areas and sectionList match, so PushSection(1) means Area1(). The activity's
  // mainView is not assigned here: the first test expects it to have been found among the
  // children.
  ActivityTest() {
    runtime.screen().Load([this](engine::Screen& s) {
      nav = &AddPage<Activity>(s.CreateRoot("screen"), "nav");
      engine::Element& mainView = nav->element().CreateChild("mainView");
      areas = {AddArea(mainView, "area0", 2), AddArea(mainView, "area1", 3)};
      nav->sectionList = {areas[0].container, areas[1].container};
    });
  }

  SubActivity* Area0() const { return areas[0].container; }
  SubActivity* Area1() const { return areas[1].container; }
  Section* Page(int area, int page) const {
    return areas[static_cast<std::size_t>(area)].pages[static_cast<std::size_t>(page)];
  }

  Activity* nav = nullptr;
  std::vector<Area> areas;
};

TEST_F(ActivityTest, NothingIsPushedBeforeTheDefaultAreaIsShownAndTheMainViewFollowsInstantShow) {
  ASSERT_EQ(nav->mainView, nav->element().FindChild("mainView"));
  nav->PushSection(1);
  nav->PushSubActivityWithSection(1, 2);
  EXPECT_TRUE(nav->sectionStack.empty());
  // The page push must be refused at both levels; an area holding a page while its activity is
  // empty would show up here.
  EXPECT_TRUE(Area1()->sectionStack.empty());

  nav->InstantShow(true);
  EXPECT_TRUE(nav->mainView->activeSelf());
  EXPECT_EQ(nav->sectionStack, Stack{Area0()});
  EXPECT_EQ(Area0()->sectionStack, Stack{Page(0, 0)});
  EXPECT_EQ(Opacity(Page(0, 0)), 1);
  nav->InstantShow(false);
  EXPECT_FALSE(nav->mainView->activeSelf());
}

TEST_F(ActivityTest, PushingTheAreaOnTopBringsItBackToItsFirstPage) {
  nav->InstantShow(true);
  Area0()->PushSection(1);
  // Lets the page's transition finish, so the reset below starts from a settled second page.
  Step(kTransitionFrames);
  nav->PushSection(Area0());
  EXPECT_EQ(nav->sectionStack, Stack{Area0()});
  EXPECT_EQ(Area0()->sectionStack, Stack{Page(0, 0)});
  // No frame has been stepped since the push, so the return to the first page is immediate and not
  // animated.
  EXPECT_EQ(Opacity(Page(0, 0)), 1);
  EXPECT_FALSE(Page(0, 1)->anim->GetBool("show"));
}

TEST_F(ActivityTest, APlainSectionOnTopIsNotPushedAgain) {
  Activity* odd = nullptr;
  Section* plain = nullptr;
  runtime.screen().Build([&] {
    odd = &AddPage<Activity>(runtime.screen().CreateRoot("other"), "odd");
    plain = &AddPage(odd->element().CreateChild("mainView"), "plain");
    odd->sectionList = {plain};
  });
  odd->InstantShow(true);
  // Starts after the activity is shown, so the error found can come from the second push alone.
  engine::LogCapture log;
  odd->PushSection(plain);
  EXPECT_TRUE(log.Contains("Activity \"odd\": the section \"plain\" on top is not a sub-activity", engine::LogLevel::Error));
  EXPECT_EQ(odd->sectionStack, Stack{plain});
  EXPECT_EQ(plain->OnPushCompleted.Count(), 1u);
}

TEST_F(ActivityTest, PushSubActivityWithSectionOpensTheAreaAtThePage) {
  nav->InstantShow(true);

  Step();
  // Counts pushes and pops of the page together, so a page removed and put straight back would be
  // noticed even though the stacks end up equal.
  int completions = 0;
  Page(0, 0)->OnPushCompleted.Subscribe([&](Section*) { ++completions; });
  Page(0, 0)->OnPopCompleted.Subscribe([&](Section*) { ++completions; });

  // The area on top already shows the page: nothing changes, not even for a moment.
  nav->PushSubActivityWithSection(0, 0);
  Step();
  EXPECT_EQ(nav->sectionStack, Stack{Area0()});
  EXPECT_EQ(Area0()->sectionStack, Stack{Page(0, 0)});
  EXPECT_FALSE(Animating(Area0()));
  EXPECT_FALSE(Animating(Page(0, 0)));
  EXPECT_EQ(completions, 0);

  // The area on top shows another page: swapped at once, without animation.
  nav->PushSubActivityWithSection(0, 1);
  // The new page replaces the old one instead of being stacked on it, and this already holds
  // before the next frame.
  EXPECT_EQ(Area0()->sectionStack, Stack{Page(0, 1)});
  EXPECT_EQ(Opacity(Page(0, 1)), 1);
  EXPECT_EQ(Opacity(Page(0, 0)), 0);
  Step();
  EXPECT_FALSE(Animating(Page(0, 1)));
  EXPECT_FALSE(Animating(Area0()));

  // Another area: it slides in already showing the page, and covers the first when it is in.
  nav->PushSubActivityWithSection(1, 2);
  EXPECT_EQ(nav->sectionStack, (Stack{Area0(), Area1()}));
  // The page is alone on its area's stack, with no first page beneath it to go back to.
  EXPECT_EQ(Area1()->sectionStack, Stack{Page(1, 2)});
  EXPECT_EQ(Opacity(Page(1, 2)), 1);
  Step();
  EXPECT_TRUE(Animating(Area1()));
  EXPECT_EQ(Opacity(Area0()), 1);
  // One frame of the transition has been stepped above, so these bring the total to
  // kTransitionFrames; the covered area stays opaque until the new one is in.
  Step(kTransitionFrames - 1);
  EXPECT_EQ(Opacity(Area1()), 1);
  EXPECT_EQ(Opacity(Area0()), 0);
}

}  // namespace
}  // namespace vitrina
