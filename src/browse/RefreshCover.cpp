/*
 * Switches the cover's label and spinner between an updating and an offline look, listening to
 * API::OnRefreshCompleted between OnEnable and OnDisable.
 */
#include "browse/RefreshCover.h"

#include "catalogue/refresh/API.h"
#include "platform/engine/Element.h"
#include "platform/ui/Text.h"

namespace vitrina {

void RefreshCover::OnEnable() {
  Component::OnEnable();
  ShowUpdating();
  API::OnRefreshCompleted.Subscribe(
      [this, life = LifeToken()](bool success) {
        // The token is tested first because the members behind IsDestroyed may be gone; a success
        // leaves the updating look as it is.
        if (life.expired() || IsDestroyed() || success) return;
        ShowOffline();
      },
      this);
}

void RefreshCover::OnDisable() {
  Component::OnDisable();
  // Repeats until no subscription keyed by this object is left.
  while (API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this))) {
  }
}

void RefreshCover::ShowUpdating() {
  if (label != nullptr) label->SetText(kUpdatingText);
  if (spinner != nullptr) spinner->SetActive(true);
}

void RefreshCover::ShowOffline() {
  const bool stored = !catalogueStored || catalogueStored();
  if (label != nullptr) label->SetText(stored ? kOfflineText : kNothingStoredText);
  if (spinner != nullptr) spinner->SetActive(false);
}

}  // namespace vitrina
