#pragma once

#include <functional>
#include <mutex>

#include "content-host/Catalogue.h"

namespace vitrina::contenthost {

// The catalogue a running host serves, shared by its handlers and its owner. Any thread.
class GuardedCatalogue {
 public:
  void Set(Catalogue catalogue);
  // Runs `edit` on the catalogue while no handler reads it.
  void Edit(const std::function<void(Catalogue&)>& edit);
  Catalogue Copy() const;
  template <typename Result>
  Result Read(const std::function<Result(const Catalogue&)>& read) const {
    std::lock_guard lock(mutex_);
    return read(catalogue_);
  }

 private:
  mutable std::mutex mutex_;
  Catalogue catalogue_;
};

}  // namespace vitrina::contenthost
