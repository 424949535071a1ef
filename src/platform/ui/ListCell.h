#pragma once

#include "platform/engine/Component.h"

namespace vitrina::ui {

class CellTemplate;

// The base of a recycling list view's cells: the component a CellTemplate makes on each cell's
// element, and what a data source hands back for a data index. The list view sets the indices
// and places, shows and hides the cell; a cell is shown again later for another data index, so
// whatever it displays must come from the data source's binding, not from its creation.
// UI thread only.
class ListCell : public engine::Component {
 public:
  // The data index the cell shows, or -1 while it waits for reuse.
  int dataIndex() const { return dataIndex_; }
  // The template it was made from.
  const CellTemplate* cellTemplate() const { return template_; }

 private:
  friend class RecyclingListView;
  friend class CellTemplate;

  int dataIndex_ = -1;
  int lastDataIndex_ = -1;  // the index shown before it waits for reuse: GetCell hands it out for that one first
  const CellTemplate* template_ = nullptr;
};

}  // namespace vitrina::ui
