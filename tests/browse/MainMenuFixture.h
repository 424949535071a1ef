/*
 * Builds the main menu's element tree in code and wires its parts together by hand, so that tests
 * can drive it with stored data and simulated touches. The constructor assembles everything inside
 * the screen's load callback, with one Build method each for the category bar, the list and the
 * carousel. Fill goes through the store: it saves, then has the bar and the video area rebuilt.
 * The remaining helpers read back what the widgets show or queue pointer input and step the
 * frames. The raw pointers are not owned here; they are null until the callback has set them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "browse/EmptyPlayerArea.h"
#include "browse/MainMenuManager.h"
#include "browse/RubricButton.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "browse/VideoListView.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "cells/VideoCell.h"
#include "live/PhotoViewManager.h"
#include "navigation/ActionBar.h"
#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawer.h"
#include "navigation/PageFixture.h"
#include "navigation/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/CatalogueStore.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina::testing {

// The main menu on a 720 x 1280 screen over a catalogue store in a temporary folder: the shell,
// the navigation activity with the main menu (area 0) and the empty player area (area 1), a drawer,
// the category bar (a 720-wide scroll view over its buttons, 200 wide each) and the drawer's list,
// the video list (720 x 800, 10 cells on view) and a six-card carousel, the view switch and the
// live panel. Built empty; Fill stores a catalogue and reloads as a finished refresh does.
class MainMenuFixture : public PageFixture {
 protected:
  MainMenuFixture() {
    UseStoredSettings(runtime, dir.path());
    ui::EventSystem::Install(runtime);
    runtime.screen().Load([this](engine::Screen& s) {
      AddCatalogueStore(s);
      engine::Element& root = s.CreateRoot("Root");
      root.SetRect({0, 0, 720, 1280});
      shell = &AddPage<UIManager>(root, "Shell");
      nav = &AddPage<NavigationActivity>(shell->element().CreateChild("shellView"), "Nav");
      shell->sectionList = {nav};
      engine::Element& areas = nav->element().CreateChild("areas");
      menu = &AddPage<MainMenuManager>(areas, "MainMenu");
      Section& page = AddPage(menu->element(), "MainMenuPage");
      menu->sectionList = {&page};
      scroller = &menu->element().AddComponent<ScrollerController>();
      player = &AddPage<EmptyPlayerArea>(areas, "PlayerArea");
      Section& playerPage = AddPage(player->element(), "PlayerPage");
      player->sectionList = {&playerPage};
      // EmptyPlayerArea skips a null title, so without this label an opened video would leave
      // nothing for a test to read.
      player->title = &playerPage.element().CreateChild("Title").AddComponent<ui::Text>();
      nav->sectionList = {menu, player};
      menu->nav = nav;

      // A closed drawer takes no taps, as the app's drawer input gate keeps it.
      engine::Element& drawerCanvas = nav->element().CreateChild("DrawerCanvas");
      drawerCanvas.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
      // No transition is added, so changing either parameter gives the drawer's animator nowhere
      // to go.
      anim::ControllerBuilder drawerMachine;
      drawerMachine.AddBool("navigation");
      drawerMachine.AddBool("swiping");
      drawerMachine.AddState("IdleToShow");
      nav->drawerAnim = &drawerCanvas.AddComponent<anim::Animator>(drawerMachine.Build());
      engine::Element& drawerElement = drawerCanvas.CreateChild("Drawer");
      drawerElement.SetRect({0, 0, 495, 1280});
      nav->drawer = &drawerElement.AddComponent<NavigationDrawer>();
      nav->bar = &nav->element().CreateChild("ActionBar").AddComponent<ActionBar>();

      // The main menu's page is drawn above its siblings: what the user sees lies on it.
      BuildSelector(page.element());
      BuildList(page.element());
      BuildCarousel(page.element());
      scroller->rubricsS = selector;
      scroller->viewSwitch = &page.element().CreateChild("ViewSwitch");
      scroller->listImage = &scroller->viewSwitch->AddComponent<ui::Picture>();
      // The first icon is the one expected while the list is shown, the second while the carousel
      // is.
      scroller->listImageIcon = {listIcon, cardsIcon};
      scroller->videoStreaming = &page.element().CreateChild("Live");
      // Starts hidden; the tests expect it to appear for rubric 1 and to go when another rubric is
      // chosen.
      scroller->videoStreaming->SetActive(false);
      menu->rSelector = selector;
    });
    // The load callback must have run by now, since it sets `shell`. The parameter and the played
    // state are set together so that they agree on the shell being shown.
    shell->anim->SetBool(anim::SectionController::kShowParameter, true);
    shell->anim->Play(anim::SectionController::kShowState, 0, 1);
  }

  // Stores `rubrics` (id, label), each with `videos[i]` videos "<label> <n>" linked in order, then
  // rebuilds the bar and the video area as the end of a successful refresh does.
  void Fill(const std::vector<std::pair<int, std::string>>& rubrics, const std::vector<int>& videos) {
    // `videos` needs at least as many entries as `rubrics`, since it is indexed by the rubric's
    // position without a check.
    std::vector<Rubric> stored;
    std::vector<Video> clips;
    // Ids run on across the rubrics: with counts 30 and 5 the first gets 1000 to 1029 and the
    // second 1030 to 1034. Another Fill starts at 1000 again and so reuses the ids.
    int nextVideo = 1000;
    for (std::size_t r = 0; r < rubrics.size(); ++r) {
      stored.emplace_back(rubrics[r].first, rubrics[r].second, static_cast<int>(r), store::MinDateTime());
      for (int n = 0; n < videos[r]; ++n) {
        const int id = nextVideo++;
        clips.emplace_back(id, rubrics[r].second + " " + std::to_string(n), store::MinDateTime(), "http://v/" + std::to_string(id),
                           "http://i/" + std::to_string(id) + ".jpg");
        // The place `n` restarts at 0 in each rubric, unlike the id: after a first rubric of 30
        // videos, the second one's video 2 has id 1032 and place 2.
        clips.back().Pairs = std::vector<VideoRubricPair>{VideoRubricPair(id, rubrics[r].first, n)};
      }
    }
    Rubric::SaveAll(stored);
    if (!clips.empty()) Video::SaveAll(clips);
    // Comes after both saves because the bar is rebuilt from the store, not from the arguments:
    // rubrics of an earlier Fill show up again.
    selector->RefreshList();
    scroller->Init();
  }

  // Follows the order of `rubricButtons`, as BarToggles does, so index i means the same button in
  // both.
  std::vector<std::string> BarLabels() const {
    std::vector<std::string> labels;
    for (RubricButton* b : selector->rubricButtons) labels.push_back(b->text->text());
    return labels;
  }
  std::vector<bool> BarToggles() const {
    std::vector<bool> on;
    for (RubricButton* b : selector->rubricButtons) on.push_back(b->toggle->isOn());
    return on;
  }
  // Read apart from the bar's because the two can differ: a choice made in the bar leaves the
  // drawer's earlier choice marked.
  std::vector<bool> DrawerToggles() const {
    std::vector<bool> on;
    for (RubricButton* b : selector->drawerButtons) on.push_back(b->toggle->isOn());
    return on;
  }
  // The titles of the list's shown cells, by data index from the top.
  std::vector<std::string> ShownTitles() const {
    std::vector<std::string> titles;
    // Walks all the data indices and skips those without a cell on view. At the top, 30 videos in
    // cells 80 high give 11 titles, 0 to 10.
    for (int i = 0; i < list->numberOfCells(); ++i) {
      // The cast relies on BuildList's template, which makes nothing but VideoCells.
      if (ui::ListCell* cell = list->ShownCell(i)) titles.push_back(dynamic_cast<VideoCell*>(cell)->titulo->text());
    }
    return titles;
  }
  // The title on carousel slot k.
  std::string CardTitle(int k) const { return carousel->Slot(k).element().GetComponent<VideoCell>()->titulo->text(); }

  // A finger drag, one sample a frame: pressed at `from`, moved 10 pixels (the drag threshold) the
  // way, then to `to`, released there.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    using Phase = engine::PointerSample::Phase;
    // The two points must differ, as the length is a divisor. From (60, 600) to (560, 600) the
    // length is 500, so the first move lands on x = 60 + 500 * 10 / 500 = 70 and the second on
    // 560.
    const engine::Vec2 way = to - from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    runtime.input().QueuePointer({Phase::Down, 0, from});
    Step();
    runtime.input().QueuePointer({Phase::Move, 0, from + way * (10 / length)});
    Step();
    runtime.input().QueuePointer({Phase::Move, 0, to});
    Step();
    runtime.input().QueuePointer({Phase::Up, 0, to});
    Step();
  }

  TempDir dir;
  UIManager* shell = nullptr;
  NavigationActivity* nav = nullptr;
  MainMenuManager* menu = nullptr;
  ScrollerController* scroller = nullptr;
  EmptyPlayerArea* player = nullptr;
  RubricSelector* selector = nullptr;
  ui::ScrollView* bar = nullptr;
  ui::RecyclingListView* list = nullptr;
  PhotoViewManager* carousel = nullptr;
  // Two separate one-pixel textures: tests compare the pointers, not the pixels, to tell which
  // icon is shown.
  std::shared_ptr<const ui::Texture> listIcon = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, 0u, 4, nullptr);
  std::shared_ptr<const ui::Texture> cardsIcon = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, 0u, 4, nullptr);
  // Owned here because the scroller is handed just a raw pointer to it.
  std::unique_ptr<ui::CellTemplate> cellTemplate;

 private:
  // The label is wired by hand, but `toggle` is not assigned in this fixture. Bar buttons all
  // start at x = 0; the selector lays them side by side.
  static RubricButton& MakeButton(engine::Element& parent, float width, float height) {
    engine::Element& e = parent.CreateChild("RubricButton");
    e.SetRect({0, 0, width, height});
    e.AddComponent<ui::Toggle>();
    RubricButton& button = e.AddComponent<RubricButton>();
    button.text = &e.CreateChild("Label").AddComponent<ui::Text>();
    return button;
  }

  // Needs `menu` and `nav->drawer` to be set already: the selector is a component of the first,
  // and its second list hangs under the other.
  void BuildSelector(engine::Element& parent) {
    selector = &menu->element().AddComponent<RubricSelector>();
    engine::Element& barView = parent.CreateChild("Bar");
    barView.SetRect({0, 1100, 720, 100});
    engine::Element& barContent = barView.CreateChild("BarContent");
    barContent.SetRect({0, 0, 720, 100});
    // The bar and the drawer list each have their own group, so a choice in one does not by itself
    // clear the other's.
    barContent.AddComponent<ui::ToggleGroup>();
    bar = &barView.AddComponent<ui::ScrollView>();
    bar->SetVertical(false);
    // The content starts as wide as the bar and grows with its buttons: four of 200 make 800,
    // which leaves 80 to scroll.
    bar->SetContent(&barContent);
    selector->container = &barContent;
    selector->scroll = bar;
    engine::Element& drawerList = nav->drawer->element().CreateChild("DrawerList");
    drawerList.SetRect({0, 0, 495, 1280});
    selector->containerDrawer = &drawerList;
    drawerList.AddComponent<ui::ToggleGroup>();
    // The 200 is also the least width a bar button ends up with, however short its label.
    selector->buttonTemplate = [](engine::Element& p) -> RubricButton& { return MakeButton(p, 200, 100); };
    selector->drawerButtonTemplate = [](engine::Element& p) -> RubricButton& { return MakeButton(p, 495, 120); };
  }

  void BuildList(engine::Element& parent) {
    engine::Element& view = parent.CreateChild("List");
    // Reaches from 200 to 1000 above the bottom, just under the bar at 1100. The carousel takes
    // the same rectangle, as the two views replace each other.
    view.SetRect({0, 200, 720, 800});
    list = &view.AddComponent<VideoListView>();
    cellTemplate = std::make_unique<ui::CellTemplate>("Cell", [](engine::Element& cell) -> ui::ListCell& {
      VideoCell& video = cell.AddComponent<VideoCell>();
      video.titulo = &cell.CreateChild("Title").AddComponent<ui::Text>();
      // Carousel cards subscribe the same handler, so a tap opens the video from either view.
      video.onTap.Subscribe(&MainMenuManager::OpenVideo);
      return video;
    });
    scroller->scroller = list;
    scroller->cellTemplate = cellTemplate.get();
  }

  void BuildCarousel(engine::Element& parent) {
    engine::Element& view = parent.CreateChild("Carousel");
    view.SetRect({0, 200, 720, 800});
    carousel = &view.AddComponent<PhotoViewManager>();
    carousel->rotationsName = {"RotA", "RotB", "RotC"};
    anim::ControllerBuilder b;
    b.AddTrigger("PhotoForward");
    b.AddTrigger("PhotoBackward");
    b.AddState("PhotoBackward2");
    std::shared_ptr<const anim::Controller> machine = b.Build();
    // Sized up front because the loop below fills it from the last index down.
    std::vector<anim::Animator*> slots(PhotoViewManager::kSlots);
    // Card 0 is created last and so ends up as the last child, while `slots` still holds card i at
    // index i.
    for (int i = PhotoViewManager::kSlots - 1; i >= 0; --i) {
      engine::Element& card = view.CreateChild("Card " + std::to_string(i));
      // Centred in the 720-wide view, with 60 free on either side.
      card.SetRect({60, 0, 600, 800});
      slots[static_cast<std::size_t>(i)] = &card.AddComponent<anim::Animator>(machine);
      card.AddComponent<ui::CanvasGroup>();
      VideoCell& video = card.AddComponent<VideoCell>();
      video.titulo = &card.CreateChild("Title").AddComponent<ui::Text>();
      video.onTap.Subscribe(&MainMenuManager::OpenVideo);
    }
    carousel->animators = slots;
    scroller->photoScroller = carousel;
  }
};

}  // namespace vitrina::testing
