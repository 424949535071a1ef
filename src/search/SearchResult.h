#pragma once

#include <memory>
#include <vector>

#include "search/SearchEntry.h"

namespace vitrina {

// What a query found: the newest matching videos first, at most the query's limit of them, and
// whether more matched than that.
struct SearchResult {
  std::vector<std::shared_ptr<const SearchEntry>> videos;
  bool more = false;
};

}  // namespace vitrina
