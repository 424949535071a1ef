#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ListCell.h"
#include "platform/ui/ListDataSource.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"

namespace vitrina::ui {
namespace {

using engine::PointerSample;
using engine::Rect;
using Direction = RecyclingListView::Direction;

class RowCell : public ListCell {
 public:
  // Stays -1 until CellFor runs, so a cell shown without being bound can't pass for cell 0.
  int bound = -1;
};

// Cells of the given sizes, named "Cell N", each remembering the index it was bound to.
class Rows : public ListDataSource {
 public:
  int NumberOfCells(RecyclingListView&) override { return static_cast<int>(sizes.size()); }
  // at() throws on a bad index, so a list that asks for a size beyond the data fails loudly.
  float CellSize(RecyclingListView&, int dataIndex) override { return sizes.at(static_cast<std::size_t>(dataIndex)); }
  ListCell& CellFor(RecyclingListView& list, int dataIndex) override {
    EXPECT_LT(dataIndex, static_cast<int>(sizes.size()));
    // The cast holds because rowTemplate adds nothing but RowCell. The list may hand back a used
    // cell, so the name and index are overwritten on each call.
    auto& cell = static_cast<RowCell&>(list.GetCell(rowTemplate));
    cell.element().SetName("Cell " + std::to_string(dataIndex));
    cell.bound = dataIndex;
    asked.push_back(dataIndex);
    return cell;
  }

  std::vector<float> sizes;
  std::vector<int> asked;
  int built = 0;
  // The factory captures this, so built counts in this very object. Reusing a cell does not run
  // it, which makes built the number of cells really constructed.
  CellTemplate rowTemplate{"Row", [this](engine::Element& e) -> ListCell& {
                             ++built;
                             return e.AddComponent<RowCell>();
                           }};
};

class RecyclingListViewTest : public ::testing::Test {
 protected:
  static constexpr float kViewport = 400;

  RecyclingListViewTest() { EventSystem::Install(runtime); }

  // A list view of `count` cells of `size` whose viewport spans 0..360 across and 100..500 up.
  RecyclingListView& Load(std::vector<float> sizes, Direction direction = Direction::Vertical) {
    rows.sizes = std::move(sizes);
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& canvas = s.CreateRoot("canvas");
      canvas.SetRect({0, 0, 360, 640});
      engine::Element& view = canvas.CreateChild("list");
      // The sides swap with the direction so that kViewport is the length along which the list
      // scrolls.
      view.SetRect(direction == Direction::Vertical ? Rect{0, 100, 360, kViewport} : Rect{0, 100, kViewport, 360});
      view.AddComponent<RectMask>();
      list = &view.AddComponent<RecyclingListView>();
      list->SetDirection(direction);
    });
    list->SetDataSource(&rows);
    runtime.Step();  // the list reads its data at its next update
    return *list;
  }
  static std::vector<float> Same(int count, float size) { return std::vector<float>(static_cast<std::size_t>(count), size); }

  // The shown cells hold consecutive indices, each bound to its own, placed at its start.
  void ExpectCellsInPlace() {
    // The viewport's upper edge is y = 500 and y grows upwards, while CellStart grows downwards
    // from the content's top. At scroll 4000, cell 50 of 80-unit cells starts at 4000, so its
    // upper edge must be at 500. This holds for vertical lists only.
    const float s = list->scrollPosition();
    for (int i = 0; i < list->numberOfCells(); ++i) {
      ListCell* cell = list->ShownCell(i);
      if (cell == nullptr) continue;
      EXPECT_EQ(static_cast<RowCell*>(cell)->bound, i);
      EXPECT_EQ(cell->element().name(), "Cell " + std::to_string(i));
      const Rect r = cell->element().ScreenRect();
      EXPECT_NEAR(500 - (r.y + r.height), list->CellStart(i) - s, 0.01) << "cell " << i;
    }
    // Counts the recycled cells too: an element left in the content but forgotten by the list
    // would break the equality.
    EXPECT_EQ(list->cellElementCount(), static_cast<int>(list->content()->childCount()));
  }
  // Takes frames + 2 steps, one sample in each. Each move is computed from the start point, so
  // Drag(150, 300, 6) goes 200, 250 and so on to 450, and the release adds no movement of its own.
  void Drag(float fromY, float byY, int frames) {
    runtime.input().QueuePointer({PointerSample::Phase::Down, 0, {180, fromY}});
    runtime.Step();
    for (int i = 1; i <= frames; ++i) {
      runtime.input().QueuePointer({PointerSample::Phase::Move, 0, {180, fromY + byY * static_cast<float>(i) / static_cast<float>(frames)}});
      runtime.Step();
    }
    runtime.input().QueuePointer({PointerSample::Phase::Up, 0, {180, fromY + byY}});
    runtime.Step();
  }
  // Runs frames until the list stops moving; returns how many it took (at most `limit`).
  int RunUntilAtRest(int limit = 600) {
    // Steps before it looks, so a queued pointer sample is delivered first. A result equal to the
    // limit may mean the list is still moving, which is why callers compare with "less than".
    for (int i = 1; i <= limit; ++i) {
      runtime.Step();
      if (!list->moving()) return i;
    }
    return limit;
  }

  // Declared before runtime, hence destroyed after it: the list holds a pointer to these rows for
  // as long as its element lives.
  Rows rows;
  engine::Runtime runtime;
  RecyclingListView* list = nullptr;
};

TEST_F(RecyclingListViewTest, SizesJumpsPositionsAndLookUps) {
  struct Case {
    const char* what;
    std::vector<float> sizes;
    Direction direction;
    float spacing, paddingStart, paddingEnd;
    // Both paddings, the sizes and the gaps between them, less the 400 of viewport, and never
    // below 0: 20 + 750 + 40 + 30 - 400 = 440.
    float scrollSize;
    int jumpTo;
    // The start of the cell, limited to scrollSize. Cell 98 starts at 7840, but the list stops at
    // 7600.
    float positionAfterJump;
    // Measured from the content's start, whatever the scroll position. Positions outside the
    // content give the nearest cell: -10 gives 0, and 1e6 gives the last one.
    float lookUp;
    int indexThere;
  };
  const std::vector<Case> cases = {
      {"equal cells", Same(100, 80), Direction::Vertical, 0, 0, 0, 7600, 10, 800, 800.01f, 10},
      {"a jump near the end stops at the end", Same(100, 80), Direction::Vertical, 0, 0, 0, 7600, 98, 7600, 7999, 99},
      {"spacing counts between cells", Same(20, 80), Direction::Vertical, 10, 0, 0, 1390, 3, 270, 269, 2},
      {"padding before and after", {50, 100, 150, 200, 250}, Direction::Vertical, 10, 20, 30, 440, 2, 190, 340, 2},
      {"a gap belongs to the cell before it", {50, 100, 150, 200, 250}, Direction::Vertical, 10, 20, 30, 440, 0, 20, 75, 0},
      {"horizontal", Same(50, 120), Direction::Horizontal, 0, 0, 0, 5600, 7, 840, 845, 7},
      {"content shorter than the viewport", Same(3, 80), Direction::Vertical, 0, 0, 0, 0, 2, 0, -10, 0},
      {"one index past the end clamps", Same(10, 80), Direction::Vertical, 0, 0, 0, 400, 50, 400, 1e6f, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows.sizes = c.sizes;
    // One list serves all cases, so settings that a reload fails to pick up show in the next case.
    if (list == nullptr) Load(c.sizes, c.direction);
    list->SetDirection(c.direction);
    list->SetSpacing(c.spacing);
    list->SetPadding(c.paddingStart, c.paddingEnd);
    list->element().SetRect(c.direction == Direction::Vertical ? Rect{0, 100, 360, kViewport} : Rect{0, 100, kViewport, 360});
    list->ReloadData();
    EXPECT_EQ(list->numberOfCells(), static_cast<int>(c.sizes.size()));
    EXPECT_FLOAT_EQ(list->ScrollSize(), c.scrollSize);
    // The case before left the list at its far end, so this also checks that ReloadData goes back
    // to the start.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    list->JumpToDataIndex(c.jumpTo);
    EXPECT_FLOAT_EQ(list->scrollPosition(), c.positionAfterJump);
    EXPECT_EQ(list->GetCellIndexAtPosition(c.lookUp), c.indexThere);
    list->SetScrollPosition(-50);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    list->SetScrollPosition(c.scrollSize + 50);
    EXPECT_FLOAT_EQ(list->scrollPosition(), c.scrollSize);
  }
}

TEST_F(RecyclingListViewTest, OnlyTheVisibleCellsAndOneSpareEachSideExistWhileScrollingTenThousand) {
  Load(Same(10000, 80));
  // 400 units show five cells (six when they straddle the edges), plus a spare on each side.
  EXPECT_EQ(list->shownCellCount(), 6);  // cells 0..4 and the spare 5
  ExpectCellsInPlace();
  int most = 0;
  // 37 and 80 share no factor, so the stops fall on every whole offset within a cell, including
  // those where six cells are partly visible.
  for (float s = 0; s <= list->ScrollSize(); s += 37) {
    list->SetScrollPosition(s);
    most = std::max(most, list->cellElementCount());
    // Six straddling cells and two spares make eight. An ASSERT stops at the first bad position
    // instead of reporting thousands.
    ASSERT_LE(list->shownCellCount(), 8);
  }
  EXPECT_LE(most, 9);
  EXPECT_LE(rows.built, 9);
  ExpectCellsInPlace();
  list->JumpToDataIndex(5000);
  ExpectCellsInPlace();
  // The jump shows cells 5000 to 5004, so the spares are 4999 and 5005 and the next ones out must
  // be gone.
  EXPECT_NE(list->ShownCell(4999), nullptr);
  EXPECT_NE(list->ShownCell(5005), nullptr);
  EXPECT_EQ(list->ShownCell(4998), nullptr);
  EXPECT_EQ(list->ShownCell(5006), nullptr);
  Drag(200, 300, 10);
  RunUntilAtRest();
  ExpectCellsInPlace();
  EXPECT_LE(rows.built, 9);
}

TEST_F(RecyclingListViewTest, ReloadReturnsToTheTopAndNoCellBeyondTheDataIsAskedFor) {
  Load(Same(100, 80));
  list->SetScrollPosition(4000);
  rows.sizes = Same(30, 60);
  // Forgets the requests made while there were 100 rows; the check below is about those after the
  // shrinking.
  rows.asked.clear();
  list->SetScrollPosition(1000);  // the data shrank without a reload: still no index past 29
  // Without a request the loop below would pass while checking nothing.
  ASSERT_FALSE(rows.asked.empty());
  for (int asked : rows.asked) EXPECT_LT(asked, 30);
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
  EXPECT_FLOAT_EQ(list->ScrollSize(), 30 * 60 - 400);
  EXPECT_NE(list->ShownCell(0), nullptr);
  ExpectCellsInPlace();

  rows.sizes.clear();
  list->SetScrollPosition(300);  // emptied: every cell goes, none is asked for
  EXPECT_EQ(list->shownCellCount(), 0);
  list->ReloadData();
  EXPECT_EQ(list->GetCellIndexAtPosition(0), -1);
  EXPECT_EQ(list->shownCellCount(), 0);
}

// A reload at the top keeps every shown index in the cell that showed it, so a cell shown again
// for the same data loads nothing anew (handing the waiting cells out last first swapped them).
TEST_F(RecyclingListViewTest, AReloadGivesEachShownIndexTheCellThatShowedIt) {
  Load(Same(40, 80));
  std::vector<const ListCell*> before;
  for (int i = 0; i < list->shownCellCount(); ++i) before.push_back(list->ShownCell(i));
  ASSERT_EQ(before.size(), 6u);
  list->ReloadData();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list->ShownCell(i), before[static_cast<std::size_t>(i)]) << "cell " << i;
  ExpectCellsInPlace();
  EXPECT_EQ(rows.built, 6);
}

TEST_F(RecyclingListViewTest, AListOnAHiddenElementCanBeFilledAndPositionedBeforeItIsShown) {
  rows.sizes = Same(50, 80);
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& view = s.CreateRoot("list");
    view.SetRect({0, 100, 360, kViewport});
    // Switched off before the component is added, so the list starts its life hidden. Load can't
    // be used, as it adds the list to an active element.
    view.SetActive(false);
    list = &view.AddComponent<RecyclingListView>();
  });
  // No frame runs between these calls, so the reload and the jump to 20 * 80 = 1600 can't rely on
  // an update.
  list->SetDataSource(&rows);
  list->ReloadData();
  list->JumpToDataIndex(20);
  list->element().SetActive(true);
  runtime.Step();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 1600);
  EXPECT_EQ(&list->element().child(0), list->content());
  EXPECT_NE(list->ShownCell(20), nullptr);
  ExpectCellsInPlace();
}

TEST_F(RecyclingListViewTest, AFlingSlidesOnAfterTheReleaseAndComesToRest) {
  Load(Same(1000, 80));
  Drag(150, 300, 6);  // upwards: the list scrolls towards its end
  const float released = list->scrollPosition();
  EXPECT_GT(released, 250);
  EXPECT_GT(list->velocity().y, 0);
  const int frames = RunUntilAtRest();
  EXPECT_LT(frames, 600);
  const float rest = list->scrollPosition();
  EXPECT_GT(rest, released + 200);  // inertia carried it on
  // Exactly 0, not merely small: a leftover speed would let the list creep during the ten frames
  // below.
  EXPECT_EQ(list->velocity().y, 0);
  runtime.StepFrames(10);
  EXPECT_FLOAT_EQ(list->scrollPosition(), rest);
  ExpectCellsInPlace();
}

TEST_F(RecyclingListViewTest, TheEndsGiveElasticallyAndTheListSpringsBackToRestOnThem) {
  Load(Same(40, 80));  // 3200 units, 2800 of scrolling
  // Pulled down at the top: it follows less than the finger, then returns to 0 exactly.
  Drag(400, -200, 10);
  const float pulled = list->scrollPosition();
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -200);
  // Caught again while it springs back, it stays under the finger instead of jumping.
  runtime.input().QueuePointer({PointerSample::Phase::Down, 0, {180, 300}});
  runtime.Step();
  runtime.input().QueuePointer({PointerSample::Phase::Move, 0, {180, 288}});  // the drag begins
  runtime.Step();
  const float caught = list->scrollPosition();
  // The list must still be beyond its end here, or the catch would not be tested.
  ASSERT_LT(caught, -20);
  // One unit of finger travel can move the list by very little, so a shift of more than 2 would be
  // a jump.
  runtime.input().QueuePointer({PointerSample::Phase::Move, 0, {180, 287}});
  runtime.Step();
  EXPECT_NEAR(list->scrollPosition(), caught, 2);
  runtime.input().QueuePointer({PointerSample::Phase::Up, 0, {180, 287}});
  EXPECT_LT(RunUntilAtRest(), 120);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);

  // Flung hard at the end: it goes past it and comes back to rest on it.
  list->SetScrollPosition(2600);
  float furthest = 0;
  runtime.input().QueuePointer({PointerSample::Phase::Down, 0, {180, 150}});
  runtime.Step();
  for (int i = 1; i <= 4; ++i) {
    runtime.input().QueuePointer({PointerSample::Phase::Move, 0, {180, 150 + 80.0f * static_cast<float>(i)}});
    runtime.Step();
  }
  runtime.input().QueuePointer({PointerSample::Phase::Up, 0, {180, 470}});
  // Steps by hand rather than with RunUntilAtRest, because the furthest point is reached between
  // the release and the rest.
  for (int i = 0; i < 600 && list->moving(); ++i) {
    runtime.Step();
    furthest = std::max(furthest, list->scrollPosition());
  }
  EXPECT_GT(furthest, list->ScrollSize() + 1);
  EXPECT_FALSE(list->moving());
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->ScrollSize());
  ExpectCellsInPlace();
}

}  // namespace
}  // namespace vitrina::ui
