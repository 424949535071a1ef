#include "browse/RefreshCover.h"

#include "catalogue/API.h"
#include "platform/engine/Element.h"
#include "platform/ui/Text.h"

namespace vitrina {

void RefreshCover::OnEnable() {
  Component::OnEnable();
  Show(true);
  API::OnRefreshCompleted.Subscribe(
      [this, life = LifeToken()](bool success) {
        if (life.expired() || IsDestroyed() || success) return;
        Show(false);
      },
      this);
}

void RefreshCover::OnDisable() {
  Component::OnDisable();
  while (API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this))) {
  }
}

void RefreshCover::Show(bool updating) {
  if (label != nullptr) label->SetText(updating ? kUpdatingText : kOfflineText);
  if (spinner != nullptr) spinner->SetActive(updating);
}

}  // namespace vitrina
