// What the recycling list view costs the UI thread, without drawing:
//   BM_EmptyFrame: a frame of the same screen without the list view, the floor no list can go under.
//   BM_ListViewScrollFrame/<items>: a frame in which the list has moved by 37 units (about half a
//     cell): the visible range is found, cells that left it are put aside and the ones that came in
//     are taken back and bound to their data (a label text). The goal: the frame with 100 000
//     items costs at most 1.1 times the one with 100.
//   BM_ListViewReload/<items>: a reload, which reads every cell's size once.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ListCell.h"
#include "platform/ui/ListDataSource.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

namespace {

using namespace vitrina;

class Row : public ui::ListCell {
 public:
  ui::Text* label = nullptr;
};

class Rows : public ui::ListDataSource {
 public:
  explicit Rows(int count) : count_(count) {}
  int NumberOfCells(ui::RecyclingListView&) override { return count_; }
  float CellSize(ui::RecyclingListView&, int) override { return 80; }
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override {
    auto& row = static_cast<Row&>(list.GetCell(rowTemplate_));
    row.element().SetName("Cell " + std::to_string(dataIndex));
    row.label->SetText("Fila " + std::to_string(dataIndex));
    return row;
  }

 private:
  int count_;
  ui::CellTemplate rowTemplate_{"Row", [](engine::Element& e) -> ui::ListCell& {
                                  Row& row = e.AddComponent<Row>();
                                  engine::Element& label = e.CreateChild("Label");
                                  label.Stretch({16, 8, 16, 8});
                                  row.label = &label.AddComponent<ui::Text>();
                                  return row;
                                }};
};

// A 1080 x 1920 screen in layout units, with a title and, when `items` > 0, a list view below it.
struct Screen {
  explicit Screen(int items) : rows(items) {
    runtime.screenSettings().width = 1080;
    runtime.screenSettings().height = 1920;
    ui::EventSystem::Install(runtime);
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& canvas = s.CreateRoot("Canvas");
      canvas.AddComponent<ui::Camera>().SetLayoutUnits(true);
      canvas.Stretch();
      engine::Element& title = canvas.CreateChild("Title");
      title.SetAnchors({0, 1}, {1, 1});
      title.SetInsets({0, -80, 0, 0});
      title.AddComponent<ui::Text>().SetText("Películas");
      if (items > 0) {
        engine::Element& view = canvas.CreateChild("List");
        view.Stretch({0, 0, 0, 80});
        view.AddComponent<ui::RectMask>();
        list = &view.AddComponent<ui::RecyclingListView>();
      }
    });
    if (list != nullptr) list->SetDataSource(&rows);
    runtime.Step();
  }
  engine::Runtime runtime;
  Rows rows;
  ui::RecyclingListView* list = nullptr;
};

void BM_EmptyFrame(benchmark::State& state) {
  Screen screen(0);
  for (auto _ : state) screen.runtime.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_ListViewScrollFrame(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)));
  float position = 0;
  for (auto _ : state) {
    position += 37;
    if (position > screen.list->ScrollSize()) position = 0;
    screen.list->SetScrollPosition(position);
    screen.runtime.Step();
  }
  state.counters["cell_elements"] = screen.list->cellElementCount();
}
BENCHMARK(BM_ListViewScrollFrame)->Arg(100)->Arg(100000);

void BM_ListViewReload(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) screen.list->ReloadData();
}
BENCHMARK(BM_ListViewReload)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
