#include "browse/VideoAreaNotice.h"

#include "catalogue/refresh/API.h"
#include "platform/engine/Element.h"
#include "platform/ui/Text.h"

namespace vitrina {

void VideoAreaNotice::Awake() {
  Component::Awake();
  // Every end of a refresh, for the life of the component.
  API::OnRefreshCompleted.Subscribe([this](bool success) { OnRefreshCompleted(success); }, this);
  Show(showing_);
}

void VideoAreaNotice::OnDestroy() {
  Component::OnDestroy();
  while (API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this))) {
  }
}

void VideoAreaNotice::OnRefreshCompleted(bool success) {
  if (IsDestroyed()) return;
  if (success) {
    // The bar and the list are filled from the store next; they tell what the area shows.
    if (showing_ == Showing::NoCatalogue) Show(Showing::Nothing);
    return;
  }
  if (catalogueStored && !catalogueStored()) Show(Showing::NoCatalogue);
}

void VideoAreaNotice::ShowEmptyRubric(bool empty) { Show(empty ? Showing::EmptyRubric : Showing::Nothing); }

void VideoAreaNotice::_RETRY() {
  Show(Showing::Nothing);
  if (startRefresh) startRefresh();
}

bool VideoAreaNotice::shown() const { return showing_ != Showing::Nothing; }

void VideoAreaNotice::Show(Showing what) {
  showing_ = what;
  if (label != nullptr) label->SetText(what == Showing::NoCatalogue ? kNoCatalogueText : kEmptyRubricText);
  if (retryButton != nullptr) retryButton->SetActive(what == Showing::NoCatalogue);
  if (panel != nullptr) panel->SetActive(what != Showing::Nothing);
}

}  // namespace vitrina
