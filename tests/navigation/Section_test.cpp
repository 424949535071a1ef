/*
 * Runs pages with a fading Show/Hide machine on a real frame loop and checks what showing and
 * hiding them does to opacity, events, scroll positions and stacks. Each test builds its elements
 * inside Load, keeps pointers to them and steps frames where a fade has to finish. Push and Pop
 * play the 0.25 s fade and report its end through events, while InstantShow changes the page
 * without a frame. Titled sections hand their pushes and back steps to the sub-activity they lie
 * in.
 */
#include "navigation/Section.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "navigation/PageFixture.h"
#include "navigation/SectionWithTitle.h"
#include "navigation/SubActivity.h"
#include "platform/engine/Log.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;

class SectionTest : public testing::PageFixture {};

TEST_F(SectionTest, APushCompletesWhenTheTransitionIntoShowHasFinishedAndAPopWhenTheOneOutHas) {
  Section* page = nullptr;
  runtime.screen().Load([&](engine::Screen& s) { page = &AddPage(s.CreateRoot("screen"), "page"); });
  std::vector<std::string> completions;
  page->OnPushCompleted.Subscribe([&](Section* s) { completions.push_back("pushed " + s->element().name()); });
  page->OnPopCompleted.Subscribe([&](Section* s) { completions.push_back("popped " + s->element().name()); });
  EXPECT_EQ(Opacity(page), 0);

  page->Push();
  // The first frame starts the transition, so after 15 frames 14 of the fade's 15 are done:
  // opacity is about 0.93 and no completion has come yet.
  Step(kTransitionFrames - 1);
  EXPECT_TRUE(Animating(page));
  EXPECT_GT(Opacity(page), 0.9f);
  EXPECT_TRUE(completions.empty());
  Step();
  EXPECT_EQ(Opacity(page), 1);
  EXPECT_EQ(completions, std::vector<std::string>{"pushed page"});

  page->Pop();
  Step(kTransitionFrames - 1);
  EXPECT_EQ(completions.size(), 1u);
  Step();
  EXPECT_EQ(Opacity(page), 0);
  EXPECT_EQ(completions, (std::vector<std::string>{"pushed page", "popped page"}));
}

TEST_F(SectionTest, ShowingResetsTheHeadersAndListsAndHidingLeavesThem) {
  Section* page = nullptr;
  HeaderAndList parts{};
  ui::ScrollView* plain = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    page = &AddPage(s.CreateRoot("screen"), "page");
    parts = AddHeaderAndList(page->element());
    engine::Element& viewport = page->element().CreateChild("plain");
    viewport.SetRect({0, 0, 720, 400});
    engine::Element& content = viewport.CreateChild("content");
    // Larger than the viewport in both directions, so both components of the position can be moved
    // and checked.
    content.SetRect({0, 0, 1440, 1600});
    plain = &viewport.AddComponent<ui::ScrollView>();
    plain->SetContent(&content);
    page->scrolls = {parts.header};
    page->scrolls2 = {plain};
  });

  struct Case {
    const char* what;
    std::function<void()> operation;
    bool resets;
  };
  // The order matters: each hiding case finds the page shown by the case before it.
  const Case cases[] = {
      {"Push", [&] { page->Push(); }, true},
      {"Pop", [&] { page->Pop(); }, false},
      {"InstantShow(true)", [&] { page->InstantShow(true); }, true},
      {"InstantShow(false)", [&] { page->InstantShow(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parts.header->currentPos = 0.6f;
    parts.header->dragging = true;
    // The picture is set by hand to match currentPos. Its animator has speed 0, so it stays at 0.6
    // until something plays it again.
    parts.header->imageAnim->Play(HeaderScrollHandler::kSlideState, 0, 0.6f);
    plain->SetNormalizedPosition({0.25f, 0.5f});
    c.operation();  // before any frame: the reset comes before the show animation
    if (c.resets) {
      EXPECT_EQ(parts.header->currentPos, 0);
      EXPECT_FALSE(parts.header->dragging);
      EXPECT_EQ(parts.header->imageAnim->CurrentNormalizedTime(0), 0);
      // The reset goes to 1 on both axes, not only on the vertical one.
      EXPECT_EQ(plain->normalizedPosition(), (engine::Vec2{1, 1}));
    } else {
      EXPECT_FLOAT_EQ(parts.header->currentPos, 0.6f);
      EXPECT_TRUE(parts.header->dragging);
      EXPECT_FLOAT_EQ(parts.header->imageAnim->CurrentNormalizedTime(0), 0.6f);
      EXPECT_EQ(plain->normalizedPosition(), (engine::Vec2{0.25f, 0.5f}));
    }
    Step(kTransitionFrames);
  }
}

TEST_F(SectionTest, InstantShowTakesEffectInTheSameFrameAndIsIgnoredBeforeTheMachineWasEverActive) {
  Section* page = nullptr;
  Section* unopened = nullptr;
  engine::Element* closed = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("screen");
    page = &AddPage(root, "page");
    closed = &root.CreateChild("closed");
    // Closed before the page is added, so the machine of "unopened" has never been active when
    // InstantShow is first called on it.
    closed->SetActive(false);
    unopened = &AddPage(*closed, "unopened");
  });
  page->InstantShow(true);
  EXPECT_EQ(Opacity(page), 1);
  EXPECT_EQ(page->anim->CurrentStateName(), "Show");
  EXPECT_TRUE(page->anim->GetBool("show"));
  page->InstantShow(false);
  EXPECT_EQ(Opacity(page), 0);
  EXPECT_FALSE(page->anim->GetBool("show"));

  anim::Animator& machine = *unopened->element().GetComponent<anim::Animator>();
  // An ignored call changes nothing: the state stays at Hide and the parameter stays false. Once
  // the parent is active, the same call works.
  unopened->InstantShow(true);
  EXPECT_FALSE(machine.IsInitialized());
  EXPECT_EQ(machine.CurrentStateName(), "Hide");
  EXPECT_FALSE(machine.GetBool("show"));
  closed->SetActive(true);
  unopened->InstantShow(true);
  EXPECT_EQ(Opacity(unopened), 1);
}

TEST_F(SectionTest, ATitledSectionShowsItsBackButtonOnlyWhenEnabled) {
  struct Case {
    bool enableBackbutton;
    bool hasButton;
  };
  const Case cases[] = {{true, true}, {false, true}, {false, false}};
  std::vector<SectionWithTitle*> pages;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("screen");
    // The button is assigned after the component is added, so the section has to apply
    // enableBackbutton later than that, but by the time Load returns. The third page has the
    // option off and no button to hide.
    for (const Case& c : cases) {
      SectionWithTitle& page = AddPage<SectionWithTitle>(root, "page");
      page.enableBackbutton = c.enableBackbutton;
      if (c.hasButton) page.backButton = &page.element().CreateChild("back");
      pages.push_back(&page);
    }
  });
  EXPECT_TRUE(pages[0]->backButton->activeSelf());
  EXPECT_FALSE(pages[1]->backButton->activeSelf());
  EXPECT_EQ(pages[2]->backButton, nullptr);
}

TEST_F(SectionTest, ATitledSectionPushesAndGoesBackThroughItsParentSubActivityAndIsRejectedUnderAnythingElse) {
  SubActivity* area = nullptr;
  SectionWithTitle* first = nullptr;
  SectionWithTitle* second = nullptr;
  SectionWithTitle* stray = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("screen");
    area = &AddPage<SubActivity>(root, "area");
    first = &AddPage<SectionWithTitle>(area->element(), "first");
    second = &AddPage<SectionWithTitle>(area->element(), "second");
    area->sectionList = {first, second};
    Section& plain = AddPage(root, "plain");
    stray = &AddPage<SectionWithTitle>(plain.element(), "stray");
  });
  // Showing the area puts its default page, the first of sectionList, on the stack, so the push
  // below makes it two.
  area->InstantShow(true);
  // The index counts in the parent area's sectionList, where 1 is "second". The stack changes at
  // once, before the fade.
  first->_PushSection(1);
  EXPECT_EQ(area->sectionStack, (std::vector<Section*>{first, second}));
  Step(kTransitionFrames);
  second->_Back();
  EXPECT_EQ(area->sectionStack, std::vector<Section*>{first});
  EXPECT_FALSE(second->anim->GetBool("show"));  // its hide animation has started

  engine::LogCapture log;
  // The parent of "stray" is a plain Section, so there is no sub-activity to push through: the
  // call logs an error and the area's stack stays as it was.
  stray->_PushSection(0);
  EXPECT_TRUE(log.Contains("SectionWithTitle \"stray\": cannot push section 0, its parent is not a sub-activity.",
                           engine::LogLevel::Error));
  EXPECT_EQ(area->sectionStack, std::vector<Section*>{first});
}

}  // namespace
}  // namespace vitrina
