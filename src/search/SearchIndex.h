#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/WorkerPool.h"
#include "search/SearchResult.h"

namespace vitrina {

class SearchIndexUpdater;

// The search index of the catalogue, from the UI thread's side: it keeps the index file
// (SearchIndexFile, beside the catalogue in the runtime's os::DataFolder) up to date and answers
// queries, all of it on the runtime's worker pool with connections of its own; the catalogue's
// connection is never used.
//
// Upkeep: RequestUpkeep starts a SearchIndexUpdater, whose steps run on the workers one after
// another; between two steps, and before the first, it ends early while `catalogueWriting`
// answers true (the next request, after the write, starts it again). A request while one runs is
// served by another upkeep after it. Queries meanwhile answer from the index as it is.
//
// Queries: each Find supersedes the one before it: the earlier one is dropped before it starts,
// or stopped while it runs, and its answer never arrives, so an older result never replaces a
// newer one. Answers run on the UI thread, one per completion, from the frame loop.
// UI thread only.
class SearchIndex : public engine::Component {
 public:
  // The most videos a query answers with.
  static constexpr std::size_t kMaxResults = 200;

  // Set by the screen construction: true while the catalogue is being written (a refresh is
  // running). Empty: never.
  std::function<bool()> catalogueWriting;
  // Raised when an upkeep ends, with true when the index is up to date with the catalogue (false:
  // it ended early, or failed, which is also logged).
  engine::Event<bool> onUpkeepEnded;

  ~SearchIndex() override;

  // Starts an upkeep, or asks for another after the one running.
  void RequestUpkeep();
  bool upkeepRunning() const { return updater_ != nullptr; }

  using Answer = std::function<void(const SearchResult&)>;
  // Looks `text` up (SearchIndexReader::Find with kMaxResults) on a worker and calls `answer` with
  // what was found, unless another Find or CancelFind comes first. Before the index file exists
  // the answer is empty; a failure of the index is logged and answered empty, and a damaged index
  // is made anew by an upkeep.
  void Find(std::string text, Answer answer);
  // Drops the query in flight, if any: its answer never arrives.
  void CancelFind();

  // The index file, in the data folder. Throws std::runtime_error without a data folder.
  std::filesystem::path IndexFile() const;

 protected:
  void OnDestroy() override;

 private:
  struct Queries;

  std::filesystem::path Folder() const;
  void NextStep();
  void EndUpkeep(bool upToDate);
  Queries& SharedQueries();

  std::shared_ptr<SearchIndexUpdater> updater_;
  bool again_ = false;
  bool remake_ = false;  // a query found the index damaged
  std::shared_ptr<Queries> queries_;
  engine::WorkerPool::TaskId query_task_ = 0;
};

}  // namespace vitrina
