/*
 * Drives stacks of pages through pushes, pops, back requests and hiding, and checks what is on
 * each stack and how opaque each page is. Each test builds its areas with Load, opens a container
 * with InstantShow and then pushes by index into that container's page list. The stack changes
 * inside the push or pop call, whereas the animated page reaches its final opacity only after
 * kTransitionFrames steps. Hence the tests read the stack straight after a call and step frames
 * before they read the opacity of a page that fades.
 */
#include "navigation/SubActivity.h"

#include <gtest/gtest.h>

#include <vector>

#include "navigation/PageFixture.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;
using Stack = std::vector<Section*>;

// Stands in for the screen shell: counts the back requests that reach it.
class ShellSpy : public Section {
 public:
  // The base Back is not called, so a request that arrives here ends here and only the count
  // changes.
  void Back() override { ++backs; }
  int backs = 0;
};

class SubActivityTest : public testing::PageFixture {
 protected:
  // Loads one root holding the areas that `build` adds.
  template <typename Build>
  void Load(Build build) {
    // The callback has run by the time Load returns, so lambdas may capture test locals by
    // reference and the areas can be used on the next line.
    runtime.screen().Load([&](engine::Screen& s) { build(s.CreateRoot("screen")); });
  }
};

TEST_F(SubActivityTest, ThePageBeneathAPushStaysVisibleUntilThePushCompletesAndBeneathATransparentOneForGood) {
  Area opaque{}, clear{};
  Load([&](engine::Element& root) {
    opaque = AddArea(root, "opaque", 2);
    clear = AddArea(root, "clear", 2);
  });
  // This flag is the one difference between the two areas. It is set before the push, because it
  // decides what happens to page 0 when the push completes.
  clear.pages[1]->transparent = true;
  for (const Area& a : {opaque, clear}) {
    a.container->InstantShow(true);
    EXPECT_EQ(a.container->sectionStack, Stack{a.pages[0]});
    EXPECT_EQ(Opacity(a.pages[0]), 1);
    a.container->PushSection(1);
    EXPECT_EQ(a.container->sectionStack, (Stack{a.pages[0], a.pages[1]}));
    EXPECT_EQ(a.pages[1]->element().SiblingIndex(), 1);
  }
  // One frame before the end the new page is not yet fully opaque, so page 0 must still be drawn
  // in both areas or a gap would show through.
  Step(kTransitionFrames - 1);
  for (const Area& a : {opaque, clear}) {
    EXPECT_LT(Opacity(a.pages[1]), 1);
    EXPECT_EQ(Opacity(a.pages[0]), 1);
  }
  Step();
  for (const Area& a : {opaque, clear}) {
    EXPECT_EQ(Opacity(a.pages[1]), 1);
    EXPECT_EQ(a.pages[1]->OnPushCompleted.Count(), 1u);  // the container's subscription is gone
  }
  // Only after completion do the areas differ: the opaque page 1 lets page 0 be hidden, the
  // transparent one keeps it at 1.
  EXPECT_EQ(Opacity(opaque.pages[0]), 0);
  EXPECT_EQ(Opacity(clear.pages[0]), 1);
}

TEST_F(SubActivityTest, APopWhenHiddenPageLeavesTheStackWhenCoveredSoBackSkipsIt) {
  Area area{};
  Load([&](engine::Element& root) { area = AddArea(root, "area", 3); });
  area.pages[1]->popWhenHidden = true;
  area.container->InstantShow(true);
  area.container->PushSection(1);
  Step(kTransitionFrames);
  EXPECT_EQ(area.container->sectionStack, (Stack{area.pages[0], area.pages[1]}));  // the default page is not marked

  // Covering page 1 takes it out of the middle of the stack: [0, 1] plus page 2 ends as [0, 2],
  // not [0, 1, 2].
  area.container->PushSection(2);
  Step(kTransitionFrames);
  EXPECT_EQ(area.container->sectionStack, (Stack{area.pages[0], area.pages[2]}));
  EXPECT_EQ(Opacity(area.pages[1]), 0);

  // Page 2 leaves the stack and page 0 is visible within the call. Page 2 itself still needs a
  // whole transition to fade out.
  area.container->Back();
  EXPECT_EQ(area.container->sectionStack, Stack{area.pages[0]});
  EXPECT_EQ(Opacity(area.pages[0]), 1);
  Step(kTransitionFrames);
  EXPECT_EQ(Opacity(area.pages[2]), 0);
}

TEST_F(SubActivityTest, AFirstPushCompletingUnderASecondOneHidesNothing) {
  Area area{};
  Load([&](engine::Element& root) { area = AddArea(root, "area", 3); });
  area.container->InstantShow(true);
  area.container->PushSection(1);
  // The pushes overlap: page 1 starts at frame 0 and page 2 at frame 5. Page 1 therefore completes
  // while page 2 has 5 frames left, and at that moment it is no longer the top page, so it must
  // not hide page 0.
  Step(5);
  area.container->PushSection(2);
  Step(kTransitionFrames - 5);
  EXPECT_EQ(Opacity(area.pages[1]), 1);  // its push has completed...
  EXPECT_EQ(Opacity(area.pages[0]), 1);  // ...and found another page on top
  EXPECT_EQ(area.pages[1]->OnPushCompleted.Count(), 1u);
  // These 5 frames finish the second push. Its page is on top, so this completion does hide the
  // page directly beneath, page 1.
  Step(5);
  EXPECT_EQ(Opacity(area.pages[2]), 1);
  EXPECT_EQ(Opacity(area.pages[1]), 0);
  EXPECT_EQ(area.container->sectionStack, (Stack{area.pages[0], area.pages[1], area.pages[2]}));
}

TEST_F(SubActivityTest, WithOnePageAPopIsIgnoredAndBackGoesToTheParentOrTheShell) {
  Area outer{}, lone{};
  SubActivity* inner = nullptr;
  ShellSpy* shell = nullptr;
  Load([&](engine::Element& root) {
    outer = AddArea(root, "outer", 1);
    // The inner container is itself a page of the outer one, at index 1, and has a single page of
    // its own. That gives a back request two levels to climb.
    inner = &AddPage<SubActivity>(outer.container->element(), "inner");
    inner->sectionList = {&AddPage(inner->element(), "inner.0")};
    outer.container->sectionList.push_back(inner);
    lone = AddArea(root, "lone", 1);
    shell = &AddPage<ShellSpy>(root, "shell");
  });
  // The shell is registered through the class, not on one container. A container with one page and
  // no container above it sends its back request there.
  SubActivity::RegisterScreenShell(shell);
  lone.container->InstantShow(true);
  // The bottom page can't be popped: the stack keeps its single entry and the page stays visible.
  lone.container->PopTopSection();
  EXPECT_EQ(lone.container->sectionStack, Stack{lone.pages[0]});
  EXPECT_EQ(Opacity(lone.pages[0]), 1);
  lone.container->Back();
  EXPECT_EQ(shell->backs, 1);

  outer.container->InstantShow(true);
  outer.container->PushSection(1);
  Step(kTransitionFrames);
  // Pushing the inner container also put its first page on its own stack; no separate push is
  // needed.
  EXPECT_EQ(inner->sectionStack.size(), 1u);
  inner->Back();  // one page inside: the outer container pops the inner one
  EXPECT_EQ(outer.container->sectionStack, Stack{outer.pages[0]});
  EXPECT_EQ(shell->backs, 1);
  // The outer stack is down to one page again, so this request goes past it and the shell's count
  // rises from 1 to 2.
  outer.container->Back();
  EXPECT_EQ(shell->backs, 2);
}

TEST_F(SubActivityTest, PopAllSubSectionsStartsEveryHideInOneFrameAndShowsTheBottomPageAtOnce) {
  Area area{};
  Load([&](engine::Element& root) { area = AddArea(root, "area", 4); });
  area.container->InstantShow(true);
  for (int i = 1; i < 4; ++i) {
    area.pages[static_cast<std::size_t>(i)]->transparent = true;  // all four stay drawn
    area.container->PushSection(i);
    Step(kTransitionFrames);
  }
  for (Section* page : area.pages) EXPECT_EQ(Opacity(page), 1);

  area.container->PopAllSubSections();
  EXPECT_EQ(area.container->sectionStack, Stack{area.pages[0]});
  // One frame is enough to find all three pages animating, which shows that the hides run side by
  // side. Run one after another they would need three transitions, not the single one stepped
  // here.
  Step();
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(Animating(area.pages[static_cast<std::size_t>(i)])) << i;
  EXPECT_EQ(Opacity(area.pages[0]), 1);
  Step(kTransitionFrames - 1);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Opacity(area.pages[static_cast<std::size_t>(i)]), 0) << i;
  EXPECT_EQ(Opacity(area.pages[0]), 1);
}

TEST_F(SubActivityTest, APoppedSubActivityKeepsItsPagesIfPushedAgainBeforeItsHideEndsAndForgetsThemOtherwise) {
  Area outer{}, b{};
  Load([&](engine::Element& root) {
    outer = AddArea(root, "outer", 1);
    // Area b sits below the outer container's element, and adding it to the outer list makes it
    // index 1 there. The outer pushes and pops below thus move b as a whole, while b keeps a stack
    // of its own.
    b = AddArea(outer.container->element(), "b", 2);
    outer.container->sectionList.push_back(b.container);
  });
  outer.container->InstantShow(true);
  outer.container->PushSection(1);
  Step(kTransitionFrames);
  b.container->PushSection(1);
  Step(kTransitionFrames);
  ASSERT_EQ(b.container->sectionStack, (Stack{b.pages[0], b.pages[1]}));

  // The hide is cut off after 5 frames by the new push, so b must still hold both pages. The wait
  // of two transitions leaves time for a late clearing of the stack to show up.
  outer.container->PopTopSection();
  Step(5);
  outer.container->PushSection(1);
  Step(2 * kTransitionFrames);
  EXPECT_EQ(b.container->sectionStack, (Stack{b.pages[0], b.pages[1]}));
  EXPECT_EQ(Opacity(b.container), 1);
  EXPECT_EQ(Opacity(b.pages[1]), 1);
  EXPECT_EQ(Opacity(outer.pages[0]), 0);
  // A handler left behind by the abandoned pop would raise this count, and could empty b's stack
  // at some later pop.
  EXPECT_EQ(b.container->OnPopCompleted.Count(), 1u);

  // This time the hide runs to its end, which empties b's stack. The next push therefore starts
  // again at b's first page.
  outer.container->PopTopSection();
  Step(kTransitionFrames);
  EXPECT_TRUE(b.container->sectionStack.empty());
  EXPECT_EQ(Opacity(b.pages[1]), 0);
  outer.container->PushSection(1);
  EXPECT_EQ(b.container->sectionStack, Stack{b.pages[0]});
  EXPECT_EQ(Opacity(b.pages[0]), 1);
}

TEST_F(SubActivityTest, ResetOnDisableEmptiesTheStackWhenHiddenAtOnce) {
  Area keeping{}, resetting{};
  Load([&](engine::Element& root) {
    keeping = AddArea(root, "keeping", 2);
    resetting = AddArea(root, "resetting", 2);
  });
  resetting.container->resetOnDisable = true;
  for (const Area& a : {keeping, resetting}) {
    a.container->InstantShow(true);
    a.container->PushSection(1);
  }
  Step(kTransitionFrames);
  for (const Area& a : {keeping, resetting}) {
    // No frame is stepped between this call and the checks, so both the hiding and the emptying of
    // the stack have to happen inside InstantShow(false).
    a.container->InstantShow(false);
    EXPECT_EQ(Opacity(a.container), 0);
    EXPECT_EQ(Opacity(a.pages[1]), 0);
  }
  EXPECT_EQ(keeping.container->sectionStack, (Stack{keeping.pages[0], keeping.pages[1]}));
  EXPECT_TRUE(resetting.container->sectionStack.empty());

  keeping.container->InstantShow(true);
  resetting.container->InstantShow(true);
  // Showing a container with a kept stack resumes at its top page, page 1. An emptied stack starts
  // over with page 0.
  EXPECT_EQ(keeping.container->CurrentSection(), keeping.pages[1]);
  EXPECT_EQ(Opacity(keeping.pages[1]), 1);
  EXPECT_EQ(resetting.container->CurrentSection(), resetting.pages[0]);
  EXPECT_EQ(Opacity(resetting.pages[0]), 1);
}

}  // namespace
}  // namespace vitrina
