#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "navigation/SubActivity.h"
#include "platform/ui/ListDataSource.h"

namespace vitrina {

namespace engine {
class Element;
}
namespace ui {
class CellTemplate;
class RecyclingListView;
}  // namespace ui

class WatchPositions;
struct Video;

// The "Seguir viendo" area of the drawer: one page listing the videos in progress (see
// WatchPositions), most recently watched first, as video cells "Cell N" of kCellSize; a cell's tap
// is the screen's. The list is read again from the runtime's WatchPositions and the catalogue
// each time the area is shown and whenever the positions change; videos no longer in the
// catalogue are left out. UI thread only.
class ContinueWatching : public SubActivity, public ui::ListDataSource {
 public:
  static constexpr float kCellSize = 80;

  // Set by the screen construction: the list, its cells' template (a VideoCell), and what shows
  // instead of the list when no video is in progress (may be null).
  ui::RecyclingListView* scroller = nullptr;
  const ui::CellTemplate* cellTemplate = nullptr;
  engine::Element* emptyNote = nullptr;

  const std::vector<std::shared_ptr<const Video>>& videos() const { return videos_; }

  // Reads the list again and reloads the list view at its top. A catalogue that cannot be read
  // (logged) leaves it empty.
  void Reload();

  // After a refresh has committed: forgets the videos of `positions` that are no longer in the
  // catalogue. Returns how many; a catalogue that cannot be read (logged) forgets none.
  static std::size_t ForgetVideosOutsideTheCatalogue(WatchPositions& positions);

  void InstantShow(bool b) override;
  void Push() override;

  int NumberOfCells(ui::RecyclingListView& list) override;
  float CellSize(ui::RecyclingListView& list, int dataIndex) override;
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override;

 protected:
  // Makes this the list view's data source and follows the runtime's WatchPositions.
  void Awake() override;
  void OnDestroy() override;

 private:
  WatchPositions* positions_ = nullptr;
  std::vector<std::shared_ptr<const Video>> videos_;
};

}  // namespace vitrina
