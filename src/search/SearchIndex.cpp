/*
 * Runs the upkeep and the queries of the index as tasks on the worker pool and takes their
 * outcomes back on the UI thread. An upkeep is a chain: RequestUpkeep makes an updater, NextStep
 * runs one step of it, and the step's completion calls NextStep again or EndUpkeep. A query
 * borrows a reader from Queries, which the tasks hold by shared pointer, so it can outlive the
 * component. Two numbers tell stale work apart: `latest` for queries and `generation` for readers
 * of a replaced file.
 */
#include "search/SearchIndex.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "catalogue/store/SQLManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DatabaseError.h"
#include "search/SearchIndexFile.h"
#include "search/SearchIndexReader.h"
#include "search/SearchIndexUpdater.h"

namespace vitrina {

// What the query tasks share with the UI thread: the idle reader connections and the number of
// the newest query. Any thread.
struct SearchIndex::Queries {
  // Idle readers kept for the next queries; more are closed when handed back.
  static constexpr std::size_t kIdleReaders = 4;

  explicit Queries(std::filesystem::path indexFile) : file(std::move(indexFile)) {}

  // A reader with the generation it was opened under, by which GiveBack knows whether it still
  // reads the file in use.
  struct Held {
    std::uint64_t generation;
    std::unique_ptr<SearchIndexReader> reader;
  };

  // An idle reader of the current file, or a new one (store::DatabaseError when it cannot open).
  Held Take() {
    {
      std::lock_guard lock(mutex);
      if (!idle.empty()) {
        Held held = std::move(idle.back());
        idle.pop_back();
        return held;
      }
    }
    // Read before the file is opened: if the file is replaced in between, the reader carries the
    // older number and is closed when handed back. Read afterwards, the number could pass a reader
    // of the old file off as a current one.
    const std::uint64_t current = generation.load();
    return {current, std::make_unique<SearchIndexReader>(file)};
  }

  void GiveBack(Held held) {
    std::lock_guard lock(mutex);
    // A reader taken at generation 0 and handed back after FileReplaced made it 1 is not kept,
    // even with room among the idle ones.
    if (held.generation == generation.load() && idle.size() < kIdleReaders) idle.push_back(std::move(held));
  }

  // The index file was made anew: the readers of the old one are closed.
  void FileReplaced() {
    // Declared outside the lock's scope, so the connections close after the mutex is released and
    // no query waits for that.
    std::vector<Held> closing;
    {
      std::lock_guard lock(mutex);
      ++generation;
      closing.swap(idle);
    }
  }

  const std::filesystem::path file;
  std::atomic<std::uint64_t> latest{0};
  std::atomic<std::uint64_t> generation{0};
  std::mutex mutex;
  std::vector<Held> idle;  // guarded by mutex
};

SearchIndex::~SearchIndex() = default;

std::filesystem::path SearchIndex::Folder() const {
  const os::DataFolder* folder = runtime().Service<os::DataFolder>();
  if (folder == nullptr) throw std::runtime_error("the search index has no data folder to keep its file in");
  return folder->path();
}

std::filesystem::path SearchIndex::IndexFile() const { return Folder() / SearchIndexFile::kFileName; }

SearchIndex::Queries& SearchIndex::SharedQueries() {
  if (!queries_) queries_ = std::make_shared<Queries>(IndexFile());
  return *queries_;
}

void SearchIndex::RequestUpkeep() {
  if (updater_ != nullptr) {
    // The running upkeep may already be past the rows that changed, so the request is remembered;
    // several of them make one further upkeep.
    again_ = true;
    return;
  }
  again_ = false;
  try {
    updater_ = std::make_shared<SearchIndexUpdater>(Folder() / SQLManager::kFileName, IndexFile(), remake_);
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("search: ") + failure.what());
    return;
  }
  remake_ = false;
  NextStep();
}

void SearchIndex::NextStep() {
  if (catalogueWriting && catalogueWriting()) {
    EndUpkeep(false);
    return;
  }
  // The task and its completion own the updater too, so a step in progress survives OnDestroy; the
  // completion compares this pointer with updater_ to see whether its upkeep is still the current
  // one.
  std::shared_ptr<SearchIndexUpdater> updater = updater_;
  std::weak_ptr<void> life = LifeToken();
  engine::WorkerPool::Of(runtime()).Run([updater] { return updater->Step(); },
                                        [this, life, updater](engine::WorkOutcome<bool> outcome) {
                                          if (life.expired() || updater != updater_) return;
                                          // Stays true when the step throws, so a failure ends the
                                          // upkeep instead of running another step.
                                          bool over = true;
                                          try {
                                            over = outcome.get();
                                          } catch (const std::exception& failure) {
                                            engine::Log::Error(std::string("search: the index could not be brought up to date: ") +
                                                               failure.what());
                                            // A failed step may have removed a damaged file, which
                                            // the idle readers would otherwise go on reading.
                                            SharedQueries().FileReplaced();
                                          }
                                          if (const std::string why = updater->TakeRemadeBecause(); !why.empty()) {
                                            engine::Log::Info("search: the index " + IndexFile().string() + " was made anew: " + why);
                                            SharedQueries().FileReplaced();
                                          }
                                          if (over) {
                                            EndUpkeep(updater->upToDate());
                                          } else {
                                            NextStep();
                                          }
                                        });
}

void SearchIndex::EndUpkeep(bool upToDate) {
  // Cleared before the event, so that a handler may start a new upkeep from it; the test after the
  // event then leaves that one alone.
  updater_.reset();
  onUpkeepEnded.Raise(upToDate);
  if (again_ && updater_ == nullptr) RequestUpkeep();
}

void SearchIndex::Find(std::string text, Answer answer) {
  Queries& queries = SharedQueries();
  // From here on a query already running gets true from `superseded` and stops at its next
  // question.
  const std::uint64_t number = ++queries.latest;
  engine::WorkerPool& pool = engine::WorkerPool::Of(runtime());
  if (query_task_ != 0) pool.Cancel(query_task_);
  std::shared_ptr<Queries> shared = queries_;
  std::weak_ptr<void> life = LifeToken();
  query_task_ = pool.Run(
      [shared, number, text = std::move(text)]() -> std::optional<SearchResult> {
        const std::function<bool()> superseded = [&shared, number] { return shared->latest.load() != number; };
        std::error_code ec;
        if (!std::filesystem::exists(shared->file, ec)) return SearchResult{};
        Queries::Held held = shared->Take();
        std::optional<SearchResult> found = held.reader->Find(text, kMaxResults, superseded);
        // Reached after a stopped query as well, whose connection is reused; when Find throws, the
        // reader is closed with `held` instead.
        shared->GiveBack(std::move(held));
        return found;
      },
      [this, life, shared, number, answer = std::move(answer)](engine::WorkOutcome<std::optional<SearchResult>> outcome) {
        if (life.expired() || shared->latest.load() != number) return;
        // Cleared before the answer runs, since the answer may call Find, whose new task id must
        // not be overwritten.
        query_task_ = 0;
        try {
          if (const std::optional<SearchResult>& found = outcome.get()) answer(*found);
        } catch (const std::exception& failure) {
          engine::Log::Error(std::string("search: the index could not be read: ") + failure.what());
          const auto* error = dynamic_cast<const store::DatabaseError*>(&failure);
          if (error != nullptr && SearchIndexFile::IsDamage(*error)) {
            // Set before the request, which hands it to the updater's constructor; while an upkeep
            // runs it waits for the next updater.
            remake_ = true;
            RequestUpkeep();
          }
          answer(SearchResult{});
        }
      });
}

void SearchIndex::CancelFind() {
  if (!queries_) return;
  // Matches no query's number, so one that has already finished on a worker is dropped by its
  // completion too.
  ++queries_->latest;
  if (query_task_ != 0) engine::WorkerPool::Of(runtime()).Cancel(query_task_);
  query_task_ = 0;
}

void SearchIndex::OnDestroy() {
  Component::OnDestroy();
  CancelFind();
  updater_.reset();
}

}  // namespace vitrina
