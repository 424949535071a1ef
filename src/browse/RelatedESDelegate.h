#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/ListDataSource.h"

namespace vitrina {

namespace ui {
class CellTemplate;
class RecyclingListView;
}  // namespace ui

struct Video;

// Chooses the videos shown beside the one playing and fills the player screen's recycling list
// with them, one VideoCellRelated "Cell N" of 80 per video. UI thread only.
class RelatedESDelegate : public engine::Component, public ui::ListDataSource {
 public:
  // The rubric whose videos are offered beside every live channel.
  static constexpr int kLiveRelatedRubric = 59215;
  static constexpr float kCellSize = 80;

  // Set by the screen construction: the list view and the template of its cells (a
  // VideoCellRelated).
  ui::RecyclingListView* scroller = nullptr;
  const ui::CellTemplate* cellTemplate = nullptr;
  // The videos of the list; empty when the component is created.
  std::vector<std::shared_ptr<const Video>> relatedVideos;

  // Rebuilds the list for `v`, shows it and reloads it at its top. A live channel (negative Id)
  // gets every video of kLiveRelatedRubric; a catalogue video gets the other videos of the rubric
  // of its first link, in the store's order; a video with no link, or a store that cannot be
  // read (logged), gets an empty list.
  void GetRelatedVideos(const Video& v);

  int NumberOfCells(ui::RecyclingListView& list) override;
  float CellSize(ui::RecyclingListView& list, int dataIndex) override;
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override;

 protected:
  // Makes this the list view's data source.
  void Awake() override;
};

}  // namespace vitrina
