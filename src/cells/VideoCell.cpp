#include "cells/VideoCell.h"

#include "catalogue/store/Video.h"
#include "cells/WatchProgress.h"
#include "images/ImageURL.h"
#include "platform/ui/Text.h"
#include "util/SoundManager.h"

namespace vitrina {

void VideoCell::SetData(std::shared_ptr<const Video> video) {
  if (video == nullptr || video == video_) return;
  video_ = std::move(video);
  if (titulo != nullptr) titulo->SetText(video_->Title);
  // The same picture for another copy of a video keeps its binding, so nothing is fetched again.
  if (imagen != nullptr && imagen->filePath() != video_->ImageUrl) imagen->SetImage(video_->ImageUrl, true);
  if (progreso != nullptr) progreso->Show(video_->Id);
}

void VideoCell::_ONCLICK() {
  if (video_ == nullptr) return;
  onTap.Raise(*video_);
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(0);
}

}  // namespace vitrina
