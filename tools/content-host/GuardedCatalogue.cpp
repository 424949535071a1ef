/*
 * Holds one non-recursive mutex through each call, so the function given to Edit must not call
 * back into the same object.
 */
#include "content-host/GuardedCatalogue.h"

namespace vitrina::contenthost {

void GuardedCatalogue::Set(Catalogue catalogue) {
  std::lock_guard lock(mutex_);
  catalogue_ = std::move(catalogue);
}

void GuardedCatalogue::Edit(const std::function<void(Catalogue&)>& edit) {
  std::lock_guard lock(mutex_);
  edit(catalogue_);
}

Catalogue GuardedCatalogue::Copy() const {
  std::lock_guard lock(mutex_);
  return catalogue_;
}

}  // namespace vitrina::contenthost
