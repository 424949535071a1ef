#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/store/Database.h"
#include "search/SearchResult.h"
#include "search/SearchTokenizer.h"

namespace vitrina {

// Queries of the search index, on a connection of its own that reads the index's last committed
// state (the upkeep may be writing meanwhile). One thread at a time; made and used on workers.
class SearchIndexReader {
 public:
  // Opens the index file for queries. Throws store::DatabaseError when there is none yet.
  explicit SearchIndexReader(const std::filesystem::path& indexFile);

  // The videos whose title has, for every word of `text`, a word that it starts (case and accents
  // ignored), newest first (UpdateDate descending, then Id descending), at most `limit` of them;
  // `more` tells whether there were others. Text with no word in it finds nothing. The words
  // reach the index only as bound, quoted terms. `superseded` is asked now and then while the
  // query runs; once it answers true the query stops and the answer is none. Throws
  // store::DatabaseError on a failure of the index.
  std::optional<SearchResult> Find(std::string_view text, std::size_t limit, const std::function<bool()>& superseded);

 private:
  std::unique_ptr<store::Database> index_;
  SearchTokenizer tokenizer_;
};

}  // namespace vitrina
