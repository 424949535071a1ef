/*
 * Picks the videos related to the one playing and serves them to the recycling list as its data
 * source. GetRelatedVideos rebuilds relatedVideos and then reloads the list, which reads the
 * count, size and cells back through the overrides below.
 */
#include "browse/RelatedESDelegate.h"

#include <exception>
#include <string>

#include "catalogue/store/Video.h"
#include "cells/VideoCell.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/RecyclingListView.h"

namespace vitrina {

void RelatedESDelegate::Awake() {
  Component::Awake();
  if (scroller != nullptr) scroller->SetDataSource(this);
}

void RelatedESDelegate::GetRelatedVideos(const Video& v) {
  relatedVideos.clear();
  try {
    if (v.Id < 0) {
      for (Video& video : Video::GetAllFromRubric(kLiveRelatedRubric)) relatedVideos.push_back(std::make_shared<const Video>(std::move(video)));
    } else {
      // FillRubrics works on a copy because v is const. For example, video 12 whose first link has
      // RubricId 7 gets the videos of rubric 7 without 12 itself.
      Video played = v;
      played.FillRubrics();
      if (played.Pairs && !played.Pairs->empty()) {
        for (Video& video : Video::GetAllFromRubric(played.Pairs->front().RubricId)) {
          if (video.Id != v.Id) relatedVideos.push_back(std::make_shared<const Video>(std::move(video)));
        }
      }
    }
  } catch (const std::exception& failure) {
    // A failure part way through must not leave a partial list on view; the reload below still
    // runs and shows it empty.
    relatedVideos.clear();
    engine::Log::Error("RelatedESDelegate: the videos related to " + std::to_string(v.Id) + " cannot be read: " + failure.what());
  }
  if (scroller == nullptr) return;
  scroller->element().SetActive(true);
  if (scroller->dataSource() != this) scroller->SetDataSource(this);
  scroller->ReloadData();
}

int RelatedESDelegate::NumberOfCells(ui::RecyclingListView&) { return static_cast<int>(relatedVideos.size()); }

float RelatedESDelegate::CellSize(ui::RecyclingListView&, int) { return kCellSize; }

ui::ListCell& RelatedESDelegate::CellFor(ui::RecyclingListView& list, int dataIndex) {
  ui::ListCell& cell = list.GetCell(*cellTemplate);
  cell.element().SetName("Cell " + std::to_string(dataIndex));
  // The index is used unchecked, so it must stay below the count NumberOfCells gave.
  if (auto* video = dynamic_cast<VideoCell*>(&cell)) video->SetData(relatedVideos[static_cast<std::size_t>(dataIndex)]);
  return cell;
}

}  // namespace vitrina
