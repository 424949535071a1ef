/*
 * Checks what happens around the player when a video is set, when a related video is tapped and
 * when the back key arrives. The fixture builds the shell, the navigation activity and both areas,
 * and keeps plain pointers into the screen for the tests to use. A test first stores rubrics and
 * linked videos, then acts through the player, the menu or the input queue. Effects are read only
 * after Step has run frames, with kTransitionFrames where a navigation could take place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "browse/MainMenuManager.h"
#include "browse/PlayVideoManager.h"
#include "browse/RelatedESDelegate.h"
#include "browse/VideoCellRelated.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "navigation/NavigationActivity.h"
#include "navigation/PageFixture.h"
#include "navigation/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/ScreenSettings.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "player/VideoPlayerController.h"
#include "support/CatalogueStore.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;
using Ids = std::vector<int>;
using Stack = std::vector<Section*>;

// The controller needs a machine that knows its parameters and has a state to be in. No transition
// is added, so the machine stays in Controls.
std::shared_ptr<const anim::Controller> PlayerMachine() {
  anim::ControllerBuilder b;
  VideoPlayerController::AddParameters(b);
  b.AddState("Controls");
  return b.Build();
}

// The shell, the navigation activity with the main menu (area 0) and the player screen (area 1):
// its player area (a state machine and the controller, no decoder: these tests are about the
// list and the back key) and a related list of 720 x 400 (five cells on view) over a catalogue
// store in a temporary folder.
class PlayVideoManagerTest : public testing::PageFixture {
 protected:
  PlayVideoManagerTest() {
    // Comes before Load, so that settings are already kept under the temporary folder when the
    // components are built.
    testing::UseStoredSettings(runtime, dir.path());
    runtime.screen().Load([this](engine::Screen& s) {
      testing::AddCatalogueStore(s);
      engine::Element& root = s.CreateRoot("Root");
      root.SetRect({0, 0, 720, 1280});
      shell = &AddPage<UIManager>(root, "Shell");
      nav = &AddPage<NavigationActivity>(shell->element().CreateChild("shellView"), "Nav");
      shell->sectionList = {nav};
      engine::Element& areas = nav->element().CreateChild("areas");
      menu = &AddPage<MainMenuManager>(areas, "MainMenu");
      menu->sectionList = {&AddPage(menu->element(), "MainMenuPage")};
      menu->nav = nav;
      player = &AddPage<PlayVideoManager>(areas, "PlayerScreen");
      Section& page = AddPage(player->element(), "PlayerPage");
      player->sectionList = {&page};
      nav->sectionList = {menu, player};

      engine::Element& area = page.element().CreateChild("PlayerArea");
      area.SetRect({0, 875, 720, 405});
      area.AddComponent<anim::Animator>(PlayerMachine());
      player->vController = &area.AddComponent<VideoPlayerController>();
      player->title = &page.element().CreateChild("VideoTitle").AddComponent<ui::Text>();

      engine::Element& view = page.element().CreateChild("RelatedList");
      view.SetRect({0, 0, 720, 400});
      list = &view.AddComponent<ui::RecyclingListView>();
      // The delegate gets only a plain pointer to this template, so the fixture must hold it for
      // as long as the list makes cells. The title is wired here because the tests read a cell's
      // text through titulo.
      cellTemplate = std::make_unique<ui::CellTemplate>("Cell", [](engine::Element& cell) -> ui::ListCell& {
        VideoCellRelated& video = cell.AddComponent<VideoCellRelated>();
        video.titulo = &cell.CreateChild("Title").AddComponent<ui::Text>();
        return video;
      });
      related = &view.AddComponent<RelatedESDelegate>();
      related->scroller = list;
      related->cellTemplate = cellTemplate.get();
      player->resDelegate = related;
    });
    // Puts the shell in its shown state at once, with parameter and state in agreement, so that a
    // test does not begin in the middle of an opening transition.
    shell->anim->SetBool(anim::SectionController::kShowParameter, true);
    shell->anim->Play(anim::SectionController::kShowState, 0, 1);
    Step();
  }

  // Stores video `id` ("V<id>") linked to each of `rubrics`, in that order, at `order`.
  static Video Store(int id, const std::vector<int>& rubrics, int order = 0) {
    Video v(id, "V" + std::to_string(id), store::MinDateTime(), "http://v/" + std::to_string(id) + ".mp4", "");
    // Every link gets the same order value, so only the place in `rubrics` puts one link before
    // another.
    std::vector<VideoRubricPair> pairs;
    for (int r : rubrics) pairs.emplace_back(id, r, order);
    v.Pairs = pairs;
    v.Save();
    return v;
  }

  // Sorted, so that expectations name which videos are related without relying on their order in
  // the list.
  Ids RelatedIds() const {
    Ids ids;
    for (const auto& v : related->relatedVideos) ids.push_back(v->Id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The cast keeps a null pointer null and also gives null for another cell type, so tests check
  // the result before they use it.
  VideoCellRelated* Shown(int dataIndex) const { return dynamic_cast<VideoCellRelated*>(list->ShownCell(dataIndex)); }

  testing::TempDir dir;
  UIManager* shell = nullptr;
  NavigationActivity* nav = nullptr;
  MainMenuManager* menu = nullptr;
  PlayVideoManager* player = nullptr;
  RelatedESDelegate* related = nullptr;
  ui::RecyclingListView* list = nullptr;
  std::unique_ptr<ui::CellTemplate> cellTemplate;
};

TEST_F(PlayVideoManagerTest, TheRelatedListFollowsTheRubricOfTheFirstLinkOrTheFixedRubricForALiveChannel) {
  Rubric::SaveAll({Rubric(10, "A", 0, store::MinDateTime()), Rubric(20, "B", 1, store::MinDateTime()),
                   Rubric(30, "C", 2, store::MinDateTime()), Rubric(59215, "Fija", 3, store::MinDateTime())});
  // Rubric 10 ends up with videos 1, 2, 3 and 8, rubric 20 with 1, 4 and 5, rubric 30 with 6, and
  // 59215 with 7 and 8. The first link of video 1 is 10, so 4 and 5 must stay out, while 8 belongs
  // in although 10 is only its second link.
  const Video several = Store(1, {10, 20});
  Store(2, {10});
  Store(3, {10});
  Store(4, {20});
  Store(5, {20});
  const Video alone = Store(6, {30});
  Store(7, {59215});
  Store(8, {59215, 10});
  // Neither this video nor the next is stored or linked, yet the channel gets the videos of the
  // fixed rubric and the other an empty list.
  const Video channel(-1, "Canal", store::MinDateTime(), "http://tv/Token/t/1/1.m3u8?source=a", "");
  const Video unlinked(99, "Suelto", store::MinDateTime(), "http://v/99.mp4", "");

  const struct {
    const char* what;
    const Video& video;
    Ids related;
  } cases[] = {
      {"several links: the first link's rubric only, itself left out", several, {2, 3, 8}},
      {"alone in its rubric", alone, {}},
      {"a live channel: all of the fixed rubric", channel, {7, 8}},
      {"no rubric link", unlinked, {}},
  };
  for (const auto& c : cases) {
    // The same player goes through all the cases, so leftovers would show: the empty list of the
    // second case follows one of three videos.
    player->SetVideo(c.video);
    Step();
    EXPECT_EQ(player->vController->currentUrl(), c.video.VideoUrl) << c.what;
    EXPECT_EQ(player->vController->state(), VideoState::Loading) << c.what;
    EXPECT_EQ(player->title->text(), c.video.Title) << c.what;
    EXPECT_EQ(RelatedIds(), c.related) << c.what;
    EXPECT_EQ(list->numberOfCells(), static_cast<int>(c.related.size())) << c.what;
  }
  // The cells are named by data index and show the related videos.
  player->SetVideo(several);
  Step();
  // Three related videos take indexes 0 to 2, so this is the last cell.
  ASSERT_NE(Shown(2), nullptr);
  EXPECT_EQ(Shown(2)->element().name(), "Cell 2");
  EXPECT_EQ(Shown(2)->titulo->text(), related->relatedVideos[2]->Title);
  // Two cells of 80 lie before it. The same height gives the five cells on view, 400 / 80.
  EXPECT_EQ(list->CellStart(2), 160);
}

TEST_F(PlayVideoManagerTest, ATappedRelatedVideoPlaysInPlaceAndRebuildsTheListAtItsTop) {
  Rubric::SaveAll({Rubric(10, "A", 0, store::MinDateTime())});
  std::vector<Video> videos;
  // The id doubles as the order. With all twenty in one rubric, the one that plays leaves 19
  // related videos.
  for (int id = 1; id <= 20; ++id) videos.push_back(Store(id, {10}, id));
  menu->_GoToSong(videos[0]);
  Step(kTransitionFrames);
  ASSERT_EQ(nav->sectionStack, (Stack{menu, player}));
  ASSERT_EQ(related->relatedVideos.size(), 19u);

  list->SetScrollPosition(600);  // cells 7 .. 12 on view
  Step();
  // At 80 a cell, 600 falls inside cell 7 and 600 + 400 inside cell 12. Cell 8 spans 640 to 720
  // and is wholly on view.
  VideoCellRelated* tapped = Shown(8);
  ASSERT_NE(tapped, nullptr);
  // Taken before the tap, because the rebuild may give the cell another video; the shared pointer
  // keeps this one alive for the checks.
  const std::shared_ptr<const Video> chosen = tapped->video();
  tapped->_ONCLICK();
  Step();
  EXPECT_EQ(player->vController->currentUrl(), chosen->VideoUrl);
  EXPECT_EQ(list->scrollPosition(), 0);
  // Video 1, which was playing, comes back into the list and the chosen one drops out. The ids are
  // added in ascending order to match RelatedIds.
  Ids expected;
  for (int id = 1; id <= 20; ++id) {
    if (id != chosen->Id) expected.push_back(id);
  }
  EXPECT_EQ(RelatedIds(), expected);
  ASSERT_NE(Shown(0), nullptr);
  // Compares pointers, so the cell must hold the very object in the rebuilt list and not an equal
  // one.
  EXPECT_EQ(Shown(0)->video(), related->relatedVideos[0]);
  EXPECT_EQ(nav->sectionStack, (Stack{menu, player})) << "no navigation";
}

TEST_F(PlayVideoManagerTest, TheBackKeyInFullScreenOnlyLeavesFullScreenThenLeavesTheScreen) {
  Rubric::SaveAll({Rubric(10, "A", 0, store::MinDateTime())});
  menu->_GoToSong(Store(1, {10}));
  Step(kTransitionFrames);
  ASSERT_EQ(nav->sectionStack, (Stack{menu, player}));
  player->vController->SetFullScreen(true);
  EXPECT_EQ(runtime.screenSettings().orientation, engine::ScreenOrientation::LandscapeLeft);

  runtime.input().QueueBackKey();
  // Runs as many frames as a navigation takes, so that a wrongly started one would show in the
  // stack below.
  Step(kTransitionFrames);
  EXPECT_FALSE(player->vController->FullScreen());
  EXPECT_EQ(runtime.screenSettings().orientation, engine::ScreenOrientation::Portrait);
  EXPECT_EQ(nav->sectionStack, (Stack{menu, player}));

  // Playback is started first so that the Paused state below comes from leaving the screen.
  player->vController->Play();
  runtime.input().QueueBackKey();
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, Stack{menu});
  // Leaving stops the playback: nothing keeps the screen awake any more.
  EXPECT_EQ(player->vController->state(), VideoState::Paused);
  EXPECT_EQ(runtime.screenSettings().sleepTimeout, engine::ScreenSettings::kSystemSleepSetting);
}

}  // namespace
}  // namespace vitrina
