/*
 * Drives a SearchController through real widgets and a filled index, then checks the results, the
 * two labels and the cells. The fixture's constructor builds the page, and SetUp saves 206 videos
 * and runs an upkeep, so a test starts with an index that can answer. Tests put text in the field,
 * mostly through Type, which steps frames until the worker pool is idle.
 */
#include "search/SearchController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/VideoCell.h"
#include "platform/engine/WorkerPool.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "search/SearchIndexFixture.h"

namespace vitrina {
namespace {

using namespace date;

// The controller keeps this template's address, so it is a static that outlives each test's
// fixture.
const ui::CellTemplate& Cells() {
  static const ui::CellTemplate cells("Result", [](engine::Element& cell) -> ui::ListCell& {
    cell.SetRect({0, 0, 360, 80});
    return cell.AddComponent<VideoCell>();
  });
  return cells;
}

// The page's controller over real widgets and the index of a small catalogue.
class SearchControllerTest : public testing::SearchIndexTest {
 protected:
  SearchControllerTest() {
    engine::Element& page = runtime.screen().CreateRoot("Page");
    page.SetRect({0, 0, 360, 640});
    controller = &page.AddComponent<SearchController>();
    controller->index = index;
    controller->field = &page.CreateChild("SearchField").AddComponent<ui::TextInput>();
    controller->count = &page.CreateChild("SearchCount").AddComponent<ui::Text>();
    controller->message = &page.CreateChild("SearchMessage").AddComponent<ui::Text>();
    engine::Element& list = page.CreateChild("SearchResults");
    list.SetRect({0, 0, 360, 500});
    controller->list = &list.AddComponent<ui::RecyclingListView>();
    controller->cellTemplate = &Cells();
  }

  void SetUp() override {
    std::vector<Video> videos;
    const store::DateTime day{sys_days{2024_y / May / 1}};
    // Each video is a minute newer than the one before, so newest first means highest number
    // first. The 205 matches exceed the 200 that a search shows, which brings out the "Más de 200"
    // count.
    for (int i = 0; i < 205; ++i) videos.emplace_back(10 + i, "Serie " + std::to_string(i), day + std::chrono::minutes(i), "v", "i");
    videos.emplace_back(1, "Crónicas de la abuela", day, "v", "i");
    Save(videos);
    ASSERT_TRUE(Upkeep());
    runtime.Step();
  }

  // Types `text` (the whole field's text) and waits until the pool has nothing left of it.
  void Type(const std::string& text) {
    controller->field->SetText(text);
    StepUntil([this] { return engine::WorkerPool::Of(runtime).pendingCount() == 0; });
    // StepUntil runs no frame when nothing is pending, so this step guarantees at least one.
    runtime.Step();
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> titles;
    for (const auto& video : controller->results()) titles.push_back(video->Title);
    return titles;
  }

  bool Active(ui::Text* label) const { return label->element().activeInHierarchy(); }

  SearchController* controller = nullptr;
};

TEST_F(SearchControllerTest, TheCountTheMessageAndTheCellsFollowWhatIsTyped) {
  struct Case {
    std::string typed;
    std::size_t shown;
    std::string count;
    std::string message;
  };
  // The cases share one controller, so each must also clear what the previous one left. "serie 20"
  // matches 20 and 200 to 204, hence six. "é" is two bytes but one character, and gets no message,
  // just like "s". The message quotes the text trimmed, with its case and accents kept.
  const std::vector<Case> cases = {
      {"s", 0, "", ""},
      {"se", 200, "Más de 200 vídeos", ""},
      {"cronicas", 1, "1 vídeo", ""},
      {"serie 20", 6, "6 vídeos", ""},
      {"  ", 0, "", ""},
      {"ñu", 0, "", "No hay vídeos con «ñu»"},
      {" Crónicas zz ", 0, "", "No hay vídeos con «Crónicas zz»"},
      {"é", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    EXPECT_EQ(controller->results().size(), c.shown);
    EXPECT_EQ(controller->list->numberOfCells(), static_cast<int>(c.shown));
    EXPECT_EQ(controller->count->text(), c.count);
    EXPECT_EQ(Active(controller->count), !c.count.empty());
    EXPECT_EQ(controller->message->text(), c.message);
    EXPECT_EQ(Active(controller->message), !c.message.empty());
  }
}

TEST_F(SearchControllerTest, ShortTextAndTextThatDiffersOnlyInSpacesAskTheIndexNothing) {
  Type("serie 3");
  ASSERT_EQ(Shown().front(), "Serie 39");
  engine::WorkerPool& pool = engine::WorkerPool::Of(runtime);
  controller->field->SetText(" serie 3  ");
  EXPECT_EQ(pool.pendingCount(), 0u);
  controller->field->SetText("s");
  EXPECT_EQ(pool.pendingCount(), 0u);
  // No frame has run since SetText, so the results are emptied by the text change itself.
  EXPECT_TRUE(controller->results().empty());
}

TEST_F(SearchControllerTest, TheCellsAreNamedResultNAndShowTheNewestFirst) {
  Type("serie 20");
  runtime.StepFrames(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Serie 204", "Serie 203", "Serie 202", "Serie 201", "Serie 200", "Serie 20"}));
  // Six cells of height 80 take 480 of the list's 500, so every result has a shown cell.
  for (int i = 0; i < 6; ++i) {
    ui::ListCell* cell = controller->list->ShownCell(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->element().name(), "Result " + std::to_string(i));
  }
}

TEST_F(SearchControllerTest, TheTextShownIsLookedUpAgainWhenAnUpkeepEnds) {
  Type("estreno");
  EXPECT_EQ(controller->message->text(), "No hay vídeos con «estreno»");
  Save({Video(2, "Estreno del lunes", store::LocalNow(), "v", "i")});
  ASSERT_TRUE(Upkeep());
  // Nothing is typed again: the new video can only appear because the controller repeats its
  // query.
  StepUntil([this] { return !controller->results().empty(); });
  EXPECT_EQ(Shown(), std::vector<std::string>{"Estreno del lunes"});
  EXPECT_EQ(controller->count->text(), "1 vídeo");
}

}  // namespace
}  // namespace vitrina
