/*
 * Holds the channel groups as shared, immutable videos and feeds one group at a time to the
 * carousel. Choosing a group copies its list into _canales, and the carousel then pulls the count
 * and the items from there through IPhotoViewHandler.
 */
#include "live/VideoStreamingManager.h"

#include <optional>
#include <string>

#include "catalogue/store/Video.h"
#include "cells/VideoCell.h"
#include "live/ChannelTable.h"
#include "live/PhotoViewManager.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "util/AppSettings.h"

namespace vitrina {

void VideoStreamingManager::Awake() {
  Component::Awake();
  ReadTable();
}

bool VideoStreamingManager::HasChannels() {
  ReadTable();
  return !videosTV.empty();
}

void VideoStreamingManager::ReadTable() {
  if (tableRead_) return;
  // Set before the reading, so a table that fails is neither read again nor logged twice.
  tableRead_ = true;
  _canales.clear();
  videosTV.clear();
  const AppSettings* settings = runtime().Service<AppSettings>();
  const std::optional<std::string> file = settings != nullptr ? settings->Get(AppSettings::kChannelsFile) : std::nullopt;
  ChannelTable::Result table = file ? ChannelTable::Load(*file) : ChannelTable::BuiltIn();
  if (!table.groups) {
    engine::Log::Error(table.error + "; live TV is left out");
    return;
  }
  for (std::vector<Video>& group : *table.groups) {
    std::vector<std::shared_ptr<const Video>>& channels = videosTV.emplace_back();
    for (Video& channel : group) channels.push_back(std::make_shared<const Video>(std::move(channel)));
  }
}

void VideoStreamingManager::_GoToStream(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= videosTV.size()) {
    engine::Log::Error("VideoStreamingManager: there is no channel group " + std::to_string(id));
    return;
  }
  currentId = id;
  ShowSelector(false);
  SetPhotoViewer();
}

void VideoStreamingManager::SetPhotoViewer() {
  // The list must be in place before SetDelegate, which fills the cards at once.
  if (static_cast<std::size_t>(currentId) < videosTV.size()) _canales = videosTV[static_cast<std::size_t>(currentId)];
  if (photoScroller == nullptr) return;
  photoScroller->SetDelegate(this);
  // SetDelegate keeps the old dataIndex, so a group chosen after swiping to item 3 would open
  // there without this reset to 0.
  photoScroller->ReloadDataAndIndex();
}

void VideoStreamingManager::ShowSelector(bool shown) {
  if (selector != nullptr) selector->SetActive(shown);
  if (photo != nullptr) photo->SetActive(!shown);
}

void VideoStreamingManager::Back() { ShowSelector(true); }

void VideoStreamingManager::_Reset() {
  // Restored before hiding, so the panel opens on the selector next time, not on the old carousel.
  ShowSelector(true);
  element().SetActive(false);
}

int VideoStreamingManager::GetDataLength() { return static_cast<int>(_canales.size()); }

void VideoStreamingManager::SetCellViewData(engine::Element& cell, int dataIndex) {
  // An index outside the group leaves the card as it was.
  if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _canales.size()) return;
  if (auto* video = cell.GetComponent<VideoCell>()) video->SetData(_canales[static_cast<std::size_t>(dataIndex)]);
}

}  // namespace vitrina
