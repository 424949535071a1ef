/*
 * Shows how far one video was watched as a bar, refreshed when the video or the stored positions
 * change, the latter only while enabled.
 */
#include "cells/WatchProgress.h"

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "positions/WatchPositions.h"

namespace vitrina {

void WatchProgress::OnEnable() {
  Component::OnEnable();
  positions_ = runtime().Service<WatchPositions>();
  if (positions_ != nullptr) positions_->changed.Subscribe([this] { Refresh(); }, this);
  Refresh();
}

void WatchProgress::OnDisable() {
  Component::OnDisable();
  if (positions_ != nullptr) {
    // The handler captures this, so the loop runs until no subscription under this owner is left.
    while (positions_->changed.Unsubscribe(static_cast<const void*>(this))) {
    }
  }
  positions_ = nullptr;
}

void WatchProgress::Show(std::int32_t videoId) {
  video_id_ = videoId;
  Refresh();
}

void WatchProgress::Refresh() {
  const auto entry = positions_ != nullptr && video_id_ >= 0 ? positions_->Find(video_id_) : std::nullopt;
  const bool shown = entry && WatchPositions::InProgress(*entry);
  if (track != nullptr) track->SetActive(shown);
  if (!shown || fill == nullptr) return;
  // The cast keeps the fraction: position 30 of duration 120 puts the right anchor at 0.25, where
  // integers would give 0.
  fill->SetAnchors({0, 0}, {static_cast<float>(entry->position) / static_cast<float>(entry->duration), 1});
  fill->SetInsets({0, 0, 0, 0});
}

}  // namespace vitrina
