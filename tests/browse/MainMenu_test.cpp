#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browse/MainMenuFixture.h"
#include "platform/engine/ScreenSettings.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;
using Stack = std::vector<Section*>;
using Titles = std::vector<std::string>;

const std::vector<std::pair<int, std::string>> kRubrics = {{10, "Cine"}, {20, "Series"}, {30, "Música"}, {40, "Vacía"}};
const std::vector<int> kVideos = {30, 5, 40, 0};

class MainMenuTest : public testing::MainMenuFixture {
 protected:
  RubricButton* BarButton(int i) const { return selector->rubricButtons[static_cast<std::size_t>(i)]; }
  RubricButton* DrawerButton(int i) const { return selector->drawerButtons[static_cast<std::size_t>(i)]; }
  bool ListShown() const { return list->element().activeSelf(); }
  bool CarouselShown() const { return carousel->element().activeSelf(); }
};

TEST_F(MainMenuTest, AfterARefreshTheBarAndTheDrawerHoldOneButtonPerRubricAndTheFirstIsShown) {
  // Before anything is stored the main menu is up with an empty video area.
  EXPECT_EQ(shell->sectionStack, Stack{nav});
  EXPECT_EQ(nav->sectionStack, Stack{menu});
  EXPECT_FALSE(scroller->viewSwitch->activeSelf());

  Fill(kRubrics, kVideos);
  Step();
  EXPECT_EQ(BarLabels(), (Titles{"Cine", "Series", "Música", "Vacía"}));
  EXPECT_EQ(selector->drawerButtons.size(), 4u);
  EXPECT_EQ(BarToggles(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(scroller->idActual, 10);
  EXPECT_EQ(scroller->_data.size(), 30u);
  EXPECT_EQ(ShownTitles(), (Titles{"Cine 0", "Cine 1", "Cine 2", "Cine 3", "Cine 4", "Cine 5", "Cine 6", "Cine 7", "Cine 8",
                                   "Cine 9", "Cine 10"}));
  EXPECT_EQ(list->ShownCell(3)->element().name(), "Cell 3");
  EXPECT_TRUE(scroller->viewSwitch->activeSelf());
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(CarouselShown());
  EXPECT_EQ(CardTitle(0), "Cine 0");

  // A second refresh replaces the buttons instead of adding a second set.
  Fill({{10, "Cine"}, {20, "Series"}}, {30, 5});
  Step();
  EXPECT_EQ(BarLabels(), (Titles{"Cine", "Series", "Música", "Vacía"}));  // the store still holds four
  EXPECT_EQ(selector->drawerButtons.size(), 4u);
  EXPECT_EQ(selector->container->childCount(), 4u);
  EXPECT_EQ(BarToggles(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(MainMenuTest, ChoosingFromTheDrawerMovesTheBarAndClosesTheDrawerChoosingFromTheBarLeavesTheDrawer) {
  Fill(kRubrics, kVideos);
  Step();
  nav->drawer->ShowOrHide();
  ASSERT_TRUE(nav->showedNavigation);
  DrawerButton(2)->toggle->SetIsOn(true);
  Step(kTransitionFrames);
  EXPECT_EQ(scroller->idActual, 30);
  EXPECT_EQ(ShownTitles().front(), "Música 0");
  EXPECT_EQ(BarToggles(), (std::vector<bool>{false, false, true, false}));
  EXPECT_FALSE(nav->showedNavigation);
  EXPECT_FLOAT_EQ(bar->horizontalNormalizedPosition(), 1);  // button 2 of 4 centred as far as the end allows

  BarButton(1)->toggle->SetIsOn(true);
  Step();
  EXPECT_EQ(scroller->idActual, 20);
  EXPECT_EQ(ShownTitles(), (Titles{"Series 0", "Series 1", "Series 2", "Series 3", "Series 4"}));
  EXPECT_EQ(DrawerToggles(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(MainMenuTest, RefreshTogglesScrollsTheChosenButtonWhollyIntoTheBar) {
  // Buttons as wide as their labels need ("W300": 300), at least the template's 200 and at most
  // 60% of the bar's 720 (432), one after another. The chosen one is centred as far as the ends
  // allow, so the first and the last are wholly shown too, and a bar that fits does not move.
  selector->barButtonWidth = [](const RubricButton& b) { return std::stof(b.text->text().substr(1)); };
  const std::vector<int> equal8(8, 200);
  const std::vector<int> unequal = {120, 300, 600, 250, 200, 380, 90, 300};  // 200 300 432 250 200 380 200 300: 2262 wide
  struct Case {
    std::vector<int> needs;
    int chosen;
    float position;  // normalised over the scrollable range, content width less 720
  };
  // In growing bar sizes: the store keeps the rubrics of the earlier cases.
  const std::vector<Case> cases = {
      {std::vector<int>(3, 200), 2, 0},  // 600 wide: fits, no scrolling
      {std::vector<int>(4, 200), 3, 1},  // 800 wide: a range of 80
      {equal8, 0, 0},                    // the first: at the left end
      {equal8, 1, 0},                    // centring would pass the left end
      {equal8, 3, 340.0f / 880},         // centre 700 at the bar's 360
      {equal8, 4, 540.0f / 880},         // centre 900
      {equal8, 7, 1},                    // the last: at the right end, not 0.875 of the content
      {equal8, 6, 1},                    // centre 1300 would pass the right end
      {unequal, 0, 0},                   // the first
      {unequal, 1, 0},                   // centre 350 would pass the left end
      {unequal, 2, 356.0f / 1542},       // the widest, centre 716
      {unequal, 5, 1212.0f / 1542},      // centre 1572
      {unequal, 6, 1502.0f / 1542},      // narrow between wide ones, centre 1862
      {unequal, 7, 1},                   // the last
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.needs.size());
    SCOPED_TRACE(std::to_string(count) + " buttons from " + std::to_string(c.needs[0]) + ", button " + std::to_string(c.chosen));
    std::vector<std::pair<int, std::string>> rubrics;
    for (int i = 0; i < count; ++i) rubrics.push_back({100 + i, "W" + std::to_string(c.needs[static_cast<std::size_t>(i)])});
    Fill(rubrics, std::vector<int>(static_cast<std::size_t>(count), 1));
    float right = 0;
    for (int i = 0; i < count; ++i) {
      const engine::Rect r = BarButton(i)->element().rect();
      EXPECT_FLOAT_EQ(r.x, right) << "button " << i;
      EXPECT_FLOAT_EQ(r.width, std::clamp(static_cast<float>(c.needs[static_cast<std::size_t>(i)]), 200.0f, 432.0f)) << "button " << i;
      right = r.x + r.width;
    }
    bar->SetHorizontalNormalizedPosition(0.5f);
    selector->RefreshToggles(100 + c.chosen);
    EXPECT_NEAR(bar->horizontalNormalizedPosition(), c.position, 1e-5);
    const engine::Rect chosen = BarButton(c.chosen)->element().rect();
    const float left = selector->container->rect().x + chosen.x;
    EXPECT_GE(left, -0.01f);
    EXPECT_LE(left + chosen.width, 720.01f);
    std::vector<bool> expected(static_cast<std::size_t>(count), false);
    expected[static_cast<std::size_t>(c.chosen)] = true;
    EXPECT_EQ(BarToggles(), expected);
  }
  EXPECT_FALSE(RubricSelector::refreshing);
}

TEST_F(MainMenuTest, AButtonChosenInTheBarIsScrolledWhollyIntoIt) {
  // Eight buttons of 200 in a bar of 720; the user has dragged the bar so that the last one is
  // half out at the right edge, and taps it.
  std::vector<std::pair<int, std::string>> rubrics;
  for (int i = 0; i < 8; ++i) rubrics.push_back({100 + i, "R" + std::to_string(i)});
  Fill(rubrics, std::vector<int>(8, 1));
  bar->SetHorizontalNormalizedPosition(780.0f / 880);
  BarButton(7)->toggle->SetIsOn(true);
  EXPECT_EQ(scroller->idActual, 107);
  EXPECT_FLOAT_EQ(bar->horizontalNormalizedPosition(), 1);

  BarButton(2)->toggle->SetIsOn(true);  // centre 500 at the bar's 360
  EXPECT_EQ(scroller->idActual, 102);
  EXPECT_NEAR(bar->horizontalNormalizedPosition(), 140.0f / 880, 1e-5);
}

TEST_F(MainMenuTest, TheLiveRubricShowsItsPanelAndKeepsTheVideosUntilAnotherRubricIsChosen) {
  Fill(kRubrics, kVideos);
  Step();
  scroller->ChangeRubrik(1, false);
  EXPECT_TRUE(scroller->videoStreaming->activeSelf());
  EXPECT_EQ(scroller->_data.size(), 30u);
  list->SetScrollPosition(300);
  scroller->ChangeRubrik(30, false);
  Step();
  EXPECT_FALSE(scroller->videoStreaming->activeSelf());
  EXPECT_EQ(scroller->_data.size(), 40u);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
}

TEST_F(MainMenuTest, SwitchingViewsKeepsTheVideoAtTheTop) {
  Fill(kRubrics, kVideos);
  Step();
  // Cells of 80: the carousel opens at the cell at the list's position plus 0.01.
  struct Case {
    float scrollPosition;
    int cardIndex;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {79.995f, 1}, {79.98f, 0}, {160, 2}, {250, 3}, {1600, 20}}) {
    SCOPED_TRACE("position " + std::to_string(c.scrollPosition));
    list->SetScrollPosition(c.scrollPosition);
    scroller->_CHANGEVIEW();
    EXPECT_FALSE(scroller->lista);
    EXPECT_TRUE(CarouselShown());
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(scroller->listImage->texture(), cardsIcon);
    EXPECT_EQ(carousel->dataIndex, c.cardIndex);
    EXPECT_EQ(CardTitle(0), "Cine " + std::to_string(c.cardIndex));
    scroller->_CHANGEVIEW();
    EXPECT_EQ(scroller->listImage->texture(), listIcon);
    Step();
  }

  // Back to the list: one frame later the first time after a rubric change, at once after that.
  scroller->ChangeRubrik(30, false);
  Step();
  scroller->_CHANGEVIEW();
  carousel->SetIndex(7);
  scroller->_CHANGEVIEW();  // to the list: deferred
  EXPECT_FALSE(scroller->started);
  Step();
  EXPECT_TRUE(scroller->started);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 7 * 80);
  scroller->_CHANGEVIEW();
  carousel->SetIndex(12);
  scroller->_CHANGEVIEW();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 12 * 80);
}

TEST_F(MainMenuTest, ReShowingTheMainMenuKeepsTheUsersPlace) {
  Fill(kRubrics, kVideos);
  Step();
  list->SetScrollPosition(480);
  menu->InstantShow(true);
  Step();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 480);
  EXPECT_EQ(list->GetCellIndexAtPosition(list->scrollPosition()), 6);

  scroller->_CHANGEVIEW();
  carousel->SetIndex(9);
  menu->InstantShow(true);
  EXPECT_EQ(carousel->dataIndex, 9);
  EXPECT_EQ(CardTitle(0), "Cine 9");
}

TEST_F(MainMenuTest, ARubricWithoutVideosEmptiesTheAreaAndTheViewSwitchDoesNothing) {
  Fill(kRubrics, kVideos);
  Step();
  BarButton(3)->toggle->SetIsOn(true);
  Step();
  EXPECT_EQ(scroller->idActual, 40);
  EXPECT_TRUE(scroller->_data.empty());
  EXPECT_EQ(list->shownCellCount(), 0);
  EXPECT_FALSE(scroller->viewSwitch->activeSelf());
  scroller->_CHANGEVIEW();
  EXPECT_TRUE(scroller->lista);
  // Back to a rubric with videos: the list is shown again.
  BarButton(1)->toggle->SetIsOn(true);
  Step();
  EXPECT_TRUE(ListShown());
  EXPECT_TRUE(scroller->viewSwitch->activeSelf());
  EXPECT_EQ(ShownTitles().size(), 5u);
}

TEST_F(MainMenuTest, ReSelectingRubric1337NudgesTheListContentUpByOneUnit) {
  Fill({{1337, "Nudge"}, {10, "Cine"}}, {30, 3});
  scroller->ChangeRubrik(1337, false);
  Step();
  list->SetScrollPosition(160);
  Step();
  const float before = list->content()->rect().y;
  scroller->ChangeRubrik(1337, false);
  Step();
  // Restored, then the content one unit further up.
  EXPECT_FLOAT_EQ(list->content()->rect().y, before + 1);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 161);
}

TEST_F(MainMenuTest, TappingAVideoOpensThePlayerAreaTitledWithItAndBackReturns) {
  Fill(kRubrics, kVideos);
  Step();
  auto* cell = dynamic_cast<VideoCell*>(list->ShownCell(2));
  ASSERT_NE(cell, nullptr);
  cell->_ONCLICK();
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, (Stack{menu, player}));
  EXPECT_EQ(player->title->text(), "Cine 2");
  runtime.input().QueueBackKey();
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, Stack{menu});
  // The main menu closes an open drawer on back.
  nav->drawer->ShowOrHide();
  menu->Back();
  EXPECT_FALSE(nav->showedNavigation);
  EXPECT_EQ(nav->sectionStack, Stack{menu});
}

TEST_F(MainMenuTest, ASidewaysSwipeOverTheListReachesTheDrawerAndAnUpwardOneScrollsTheList) {
  Fill(kRubrics, kVideos);
  Step();
  // The list covers 200..1000 from the bottom of a 1280-high screen; the drawer is 495 wide.
  Drag({60, 600}, {560, 600});
  EXPECT_TRUE(nav->showedNavigation);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
  nav->drawer->ShowOrHide();
  Drag({300, 300}, {300, 700});
  EXPECT_FALSE(nav->showedNavigation);
  EXPECT_GT(list->scrollPosition(), 300);
}

TEST_F(MainMenuTest, ACellGivenTheVideoItShowsKeepsItsBinding) {
  Fill(kRubrics, kVideos);
  Step();
  auto* cell = dynamic_cast<VideoCell*>(list->ShownCell(0));
  const std::shared_ptr<const Video> shown = cell->video();
  cell->titulo->SetText("touched");
  cell->SetData(shown);
  EXPECT_EQ(cell->titulo->text(), "touched");
  cell->SetData(std::make_shared<const Video>(*shown));  // an equal copy is another object
  EXPECT_EQ(cell->titulo->text(), "Cine 0");
}

TEST_F(MainMenuTest, TheMainMenuLocksPortraitWithoutFullScreenAndLetsTheScreenSleep) {
  const engine::ScreenSettings& screen = runtime.screenSettings();
  EXPECT_EQ(screen.orientation, engine::ScreenOrientation::Portrait);
  EXPECT_FALSE(screen.fullScreen);
  EXPECT_EQ(screen.sleepTimeout, engine::ScreenSettings::kSystemSleepSetting);
  EXPECT_EQ(MainMenuManager::Instance(), menu);
}

}  // namespace
}  // namespace vitrina
