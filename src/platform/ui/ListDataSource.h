#pragma once

namespace vitrina::ui {

class ListCell;
class RecyclingListView;

// What a recycling list view asks of the one who fills it. Sizes are in the list view's units,
// along its scrolling axis. UI thread only.
class ListDataSource {
 public:
  virtual ~ListDataSource() = default;

  virtual int NumberOfCells(RecyclingListView& list) = 0;
  virtual float CellSize(RecyclingListView& list, int dataIndex) = 0;
  // The cell that shows `dataIndex`: take one from list.GetCell(template), bind it to the data,
  // return it. Called only for indices below the current NumberOfCells.
  virtual ListCell& CellFor(RecyclingListView& list, int dataIndex) = 0;
};

}  // namespace vitrina::ui
