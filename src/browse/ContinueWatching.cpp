/*
 * Joins the watched positions with the stored catalogue into one vector of shared videos, which
 * the list view then reads back through the data source methods. Reload alone fills that vector; a
 * change of the positions, InstantShow(true) and Push lead to it. A separate static step drops
 * positions whose video the catalogue no longer has.
 */
#include "browse/ContinueWatching.h"

#include <cstdint>
#include <exception>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/store/Video.h"
#include "cells/VideoCell.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/RecyclingListView.h"
#include "positions/WatchPositions.h"

namespace vitrina {

namespace {

std::vector<std::int32_t> IdsOf(const std::vector<WatchPositions::Entry>& entries) {
  std::vector<std::int32_t> ids;
  ids.reserve(entries.size());
  for (const WatchPositions::Entry& e : entries) ids.push_back(e.videoId);
  return ids;
}

}  // namespace

void ContinueWatching::Awake() {
  SubActivity::Awake();
  if (scroller != nullptr) scroller->SetDataSource(this);
  positions_ = runtime().Service<WatchPositions>();
  if (positions_ != nullptr) positions_->changed.Subscribe([this] { Reload(); }, this);
}

void ContinueWatching::OnDestroy() {
  SubActivity::OnDestroy();
  // The service outlives the screen's components.
  if (positions_ != nullptr) {
    // Repeats until a call finds nothing left to remove. The handler captures this, so one left
    // subscribed would run on a destroyed object.
    while (positions_->changed.Unsubscribe(static_cast<const void*>(this))) {
    }
  }
}

void ContinueWatching::InstantShow(bool b) {
  if (b) Reload();
  SubActivity::InstantShow(b);
}

void ContinueWatching::Push() {
  Reload();
  SubActivity::Push();
}

void ContinueWatching::Reload() {
  videos_.clear();
  if (positions_ != nullptr) {
    const std::vector<WatchPositions::Entry> entries = positions_->InProgressEntries();
    try {
      // The loop over entries sets the order, whatever order GetList returns. Entries 7, 3, 9 with
      // 3 gone from the catalogue give videos 7, 9.
      std::unordered_map<std::int32_t, std::shared_ptr<const Video>> stored;
      for (Video& v : Video::GetList(IdsOf(entries))) stored.emplace(v.Id, std::make_shared<const Video>(std::move(v)));
      for (const WatchPositions::Entry& e : entries) {
        if (auto it = stored.find(e.videoId); it != stored.end()) videos_.push_back(it->second);
      }
    } catch (const std::exception& failure) {
      videos_.clear();
      engine::Log::Error(std::string("ContinueWatching: the videos in progress cannot be read: ") + failure.what());
    }
  }
  if (emptyNote != nullptr) emptyNote->SetActive(videos_.empty());
  // Comes last because the view's calls index videos_, and runs after a failed read too, so that
  // old cells do not stay.
  if (scroller != nullptr) scroller->ReloadData();
}

std::size_t ContinueWatching::ForgetVideosOutsideTheCatalogue(WatchPositions& positions) {
  std::unordered_set<std::int32_t> listed;
  try {
    for (const Video& v : Video::GetList(IdsOf(positions.entries()))) listed.insert(v.Id);
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("the watched positions cannot be checked against the catalogue: ") + failure.what());
    // Stops before RemoveMissing: with listed incomplete, positions of videos that still exist
    // would be forgotten.
    return 0;
  }
  return positions.RemoveMissing([&listed](std::int32_t id) { return listed.contains(id); });
}

int ContinueWatching::NumberOfCells(ui::RecyclingListView&) { return static_cast<int>(videos_.size()); }

float ContinueWatching::CellSize(ui::RecyclingListView&, int) { return kCellSize; }

// Needs a dataIndex from 0 to videos_.size() - 1; it is not checked here.
ui::ListCell& ContinueWatching::CellFor(ui::RecyclingListView& list, int dataIndex) {
  ui::ListCell& cell = list.GetCell(*cellTemplate);
  cell.element().SetName("Cell " + std::to_string(dataIndex));
  if (auto* video = dynamic_cast<VideoCell*>(&cell)) video->SetData(videos_[static_cast<std::size_t>(dataIndex)]);
  return cell;
}

}  // namespace vitrina
