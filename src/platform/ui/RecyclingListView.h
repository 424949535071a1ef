#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/CellTemplate.h"
#include "platform/ui/ListCell.h"
#include "platform/ui/ListDataSource.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {

// A scroll view over a long list of cells that exist only while they are on view. Its element is
// the viewport; it makes its content element (its first child, "Content") at its creation step,
// or at the first call that needs it, unless one is set. A data source gives the number of cells, the size of each along the
// scrolling axis and the cell for a data index; cells lie one after another from the top
// (vertical) or the left (horizontal), `spacing` apart, after `paddingStart` and before
// `paddingEnd`, each as wide (or high) as the viewport.
//
// The scroll position is the distance, in the view's units, from the content's start to the
// viewport's start: 0 at the top (or left), ScrollSize() at the end. Only the cells that touch
// the viewport and one more on each side are shown; a cell that leaves that range is hidden and
// kept for reuse by its template, and GetCell hands out those before making new ones, so the
// number of cell elements stays bounded by what the viewport holds, however long the list.
//
// Inertia and the elastic stop are on (ScrollView's options). The list reads its data when
// ReloadData is called, and at its next update after a new data source is set; between reloads
// it keeps the sizes it read, but never asks for a cell at an index the data source no longer
// has. UI thread only.
class RecyclingListView : public ScrollView {
 public:
  enum class Direction { Vertical, Horizontal };

  RecyclingListView();

  Direction direction() const { return direction_; }
  // Also sets the scroll view's axes. Takes effect at the next reload.
  void SetDirection(Direction direction);
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  float paddingStart() const { return paddingStart_; }
  float paddingEnd() const { return paddingEnd_; }
  void SetPadding(float start, float end);

  ListDataSource* dataSource() const;
  // The list reloads at its next update. A data source that is a component is dropped when that
  // component is destroyed.
  void SetDataSource(ListDataSource* source);

  // Reads the data source again, hides every cell, returns the scroll position to 0 and shows
  // the cells there, each index in the cell that showed it before where there was one (so a
  // cell showing the same data again keeps what it has loaded). Without a data source the list
  // is empty.
  void ReloadData();
  // Puts the cell at `dataIndex` (clamped to the list) at the viewport's start at once, or as
  // near as the end of the list allows.
  void JumpToDataIndex(int dataIndex);

  float scrollPosition() const;
  // Clamped to 0..ScrollSize(); stops any movement.
  void SetScrollPosition(float position);
  // The largest scroll position: the content's length beyond the viewport's (0 when it fits).
  float ScrollSize() const;
  // The data index of the cell that lies at `position` along the content (the last cell whose
  // start is at or before it), clamped to the list; -1 for an empty list.
  int GetCellIndexAtPosition(float position) const;
  // Where the cell at `dataIndex` starts along the content.
  float CellStart(int dataIndex) const;

  // A hidden cell of `cellTemplate` waiting for reuse, or a new one. Called from
  // ListDataSource::CellFor, it hands out first the waiting cell that last showed the index asked
  // for, if any.
  ListCell& GetCell(const CellTemplate& cellTemplate);

  // The number of cells as of the last reload.
  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  // The shown cell of `dataIndex`, or null.
  ListCell* ShownCell(int dataIndex) const;
  int shownCellCount() const { return static_cast<int>(shown_.size()); }
  // Shown plus waiting cells: every cell element the list holds.
  int cellElementCount() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnContentMoved() override;

 private:
  bool Vertical() const { return direction_ == Direction::Vertical; }
  engine::Element& EnsureContent();
  float ViewportLength() const;
  float ContentLength() const;
  void LayOutContent();
  void RefreshShownCells();
  void Place(ListCell& cell, int dataIndex);
  void Recycle(ListCell& cell);

  Direction direction_ = Direction::Vertical;
  float spacing_ = 0;
  float paddingStart_ = 0;
  float paddingEnd_ = 0;
  ListDataSource* dataSource_ = nullptr;
  std::weak_ptr<void> dataSourceLife_;
  bool dataSourceIsComponent_ = false;
  bool reloadPending_ = false;
  bool refreshing_ = false;
  int askedIndex_ = -1;  // the index whose cell the data source is asked for, -1 outside RefreshShownCells
  std::vector<float> sizes_;
  std::vector<double> starts_;  // starts_[i]: where cell i begins; starts_[n]: the end of the last cell
  std::map<int, engine::WeakRef<ListCell>> shown_;
  std::map<const CellTemplate*, std::vector<engine::WeakRef<ListCell>>> waiting_;
};

}  // namespace vitrina::ui
