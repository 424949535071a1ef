#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/store/Database.h"

namespace vitrina {

// One upkeep of the search index: brings the index file up to date with the catalogue file,
// reading the catalogue through a connection of its own. It runs as a series of steps, each a
// short read of the catalogue (a statement, so no lock outlives the step) and the index writes it
// calls for, committed at the step's end: queries on other connections see the index grow step by
// step, and the owner can stop between two steps (while the catalogue is being written) without
// losing what was done.
//
// The first step compares the catalogue's marker (its file's identity and change counter) with
// the one the index stored: when they are equal the upkeep ends there. Otherwise each step
// compares kChunk videos of the catalogue, in Id order, with the index's rows of the same Ids,
// adding, replacing and removing rows; the last one removes the rows past the catalogue's last
// Id and stores the marker, if the catalogue did not change while it was read (else the next
// upkeep compares again). An index that is missing, damaged or of another format is made anew
// and filled from the start.
//
// Steps run on a worker, one at a time, in any order of threads; nothing here touches the UI
// thread's objects. A step throws store::DatabaseError on a failure of either file (the upkeep
// is then over; a damaged index has been removed, so that the next upkeep makes it anew).
class SearchIndexUpdater {
 public:
  // Videos of the catalogue compared by one step.
  static constexpr std::size_t kChunk = 8192;

  struct Counts {
    std::size_t added = 0;
    std::size_t replaced = 0;
    std::size_t removed = 0;
    std::size_t read = 0;  // catalogue videos compared
  };

  // With `remake`, the index file is removed first and made anew (a query found it damaged).
  SearchIndexUpdater(std::filesystem::path catalogueFile, std::filesystem::path indexFile, bool remake = false);
  ~SearchIndexUpdater();
  SearchIndexUpdater(const SearchIndexUpdater&) = delete;
  SearchIndexUpdater& operator=(const SearchIndexUpdater&) = delete;

  // The next step; true when the upkeep is over. Without a catalogue file, it is over at once and
  // the index is left as it is.
  bool Step();

  const Counts& counts() const { return counts_; }
  // True when the index was found up to date, or was brought up to date and its marker stored.
  bool upToDate() const { return upToDate_; }
  // Why the index file was made anew during the steps so far, once: the call empties it.
  std::string TakeRemadeBecause() { return std::exchange(remadeBecause_, {}); }

  // The marker of the catalogue's state: "inode:change counter" of its file. `catalogue` must
  // hold no transaction.
  static std::string CatalogueMarker(store::Database& catalogue);

 private:
  bool Open();
  bool CompareNextChunk();
  void Finish();

  std::filesystem::path catalogueFile_;
  std::filesystem::path indexFile_;
  std::unique_ptr<store::Database> catalogue_;
  std::unique_ptr<store::Database> index_;
  std::string marker_;
  std::int64_t lastId_ = 0;
  bool first_ = true;
  bool remake_ = false;
  bool upToDate_ = false;
  Counts counts_;
  std::string remadeBecause_;
};

}  // namespace vitrina
