#include "search/SearchIndexUpdater.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/store/DatabaseError.h"
#include "search/SearchEntry.h"
#include "search/SearchIndexFile.h"

namespace vitrina {

namespace {

constexpr const char* kMarkerKey = "catalogue";

// Ends an open transaction of `database` when left before its commit; never throws.
struct RollbackUnlessEnded {
  store::Database& database;
  ~RollbackUnlessEnded() {
    try {
      database.Rollback();
    } catch (const store::DatabaseError&) {
      // The connection is closed or made anew after a failure; nothing more to end.
    }
  }
};

bool SameVideo(const SearchEntry& a, const SearchEntry& b) {
  return a.Title == b.Title && a.UpdateDate == b.UpdateDate && a.VideoUrl == b.VideoUrl && a.ImageUrl == b.ImageUrl;
}

// The title index's part of adding `entry` (which carries its rank) and of removing it.
void AddTitle(store::Database& index, const SearchEntry& entry) {
  index.Execute("INSERT INTO \"SearchTitle\"(rowid, \"Title\") VALUES (?, ?)", entry.Rank, std::string_view(entry.Title));
}

void RemoveTitle(store::Database& index, const SearchEntry& entry) {
  index.Execute("INSERT INTO \"SearchTitle\"(\"SearchTitle\", rowid, \"Title\") VALUES ('delete', ?, ?)", entry.Rank,
                std::string_view(entry.Title));
}

}  // namespace

SearchIndexUpdater::SearchIndexUpdater(std::filesystem::path catalogueFile, std::filesystem::path indexFile, bool remake)
    : catalogueFile_(std::move(catalogueFile)), indexFile_(std::move(indexFile)), remake_(remake) {}

SearchIndexUpdater::~SearchIndexUpdater() = default;

std::string SearchIndexUpdater::CatalogueMarker(store::Database& catalogue) {
  catalogue.BeginTransaction();
  RollbackUnlessEnded end{catalogue};
  // The first read takes the shared lock, under which the file's header cannot change.
  catalogue.ExecuteScalar<int>("SELECT count(*) FROM sqlite_master");
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(catalogue.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr) {
    throw store::DatabaseError(SQLITE_ERROR, "search: the catalogue file's header cannot be read");
  }
  unsigned char counter[4] = {};
  const int code = file->pMethods->xRead(file, counter, sizeof counter, 24);
  if (code != SQLITE_OK) throw store::DatabaseError(code, "search: the catalogue file's header cannot be read");
  struct stat status {};
  const auto inode = ::stat(catalogue.path().c_str(), &status) == 0 ? static_cast<unsigned long long>(status.st_ino) : 0ULL;
  const unsigned long changes = (static_cast<unsigned long>(counter[0]) << 24) | (static_cast<unsigned long>(counter[1]) << 16) |
                                (static_cast<unsigned long>(counter[2]) << 8) | counter[3];
  return std::to_string(inode) + ":" + std::to_string(changes);
}

bool SearchIndexUpdater::Step() {
  try {
    if (first_) {
      first_ = false;
      return Open();
    }
    return CompareNextChunk();
  } catch (const store::DatabaseError&) {
    const int code = index_ != nullptr ? sqlite3_errcode(index_->handle()) : SQLITE_OK;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
      index_.reset();
      SearchIndexFile::Remove(indexFile_);
    }
    throw;
  }
}

bool SearchIndexUpdater::Open() {
  std::error_code ec;
  if (!std::filesystem::exists(catalogueFile_, ec)) return true;
  catalogue_ = std::make_unique<store::Database>(catalogueFile_, store::Database::OpenMode::Existing);
  catalogue_->Execute("PRAGMA query_only = 1");
  // The catalogue's own connection may be committing: wait for it rather than fail.
  catalogue_->Execute("PRAGMA busy_timeout = 5000");
  if (remake_) SearchIndexFile::Remove(indexFile_);
  index_ = SearchIndexFile::OpenForUpkeep(indexFile_, remadeBecause_);
  if (remake_) remadeBecause_ = "a query found it damaged";
  marker_ = CatalogueMarker(*catalogue_);
  if (SearchIndexFile::Meta(*index_, kMarkerKey) == marker_) {
    upToDate_ = true;
    return true;
  }
  lastId_ = std::numeric_limits<std::int64_t>::min();
  return false;
}

bool SearchIndexUpdater::CompareNextChunk() {
  const std::vector<SearchEntry> current = catalogue_->Query<SearchEntry>(
      "SELECT \"Id\", \"Title\", \"UpdateDate\", \"VideoUrl\", \"ImageUrl\" FROM \"Video\" WHERE \"Id\" > ? ORDER BY \"Id\" LIMIT ?",
      lastId_, static_cast<std::int64_t>(kChunk));
  const bool last = current.size() < kChunk;
  const std::int64_t upTo = last ? std::numeric_limits<std::int64_t>::max() : current.back().Id;
  const std::vector<SearchEntry> stored = index_->Query<SearchEntry>(
      "SELECT * FROM \"SearchEntry\" WHERE \"Id\" > ? AND \"Id\" <= ? ORDER BY \"Id\"", lastId_, upTo);
  counts_.read += current.size();

  // The changes, collected first: the title index's are written in ascending rank, since it appends
  // to what it holds in memory only while rowids ascend, and writes that out at every smaller one.
  std::vector<SearchEntry> added;
  std::vector<const SearchEntry*> removed;
  auto now = current.begin();
  auto was = stored.begin();
  while (now != current.end() || was != stored.end()) {
    if (was == stored.end() || (now != current.end() && now->Id < was->Id)) {
      added.push_back(*now++);
      ++counts_.added;
    } else if (now == current.end() || was->Id < now->Id) {
      removed.push_back(&*was++);
      ++counts_.removed;
    } else {
      if (!SameVideo(*now, *was)) {
        removed.push_back(&*was);
        added.push_back(*now);
        ++counts_.replaced;
      }
      ++now;
      ++was;
    }
  }
  struct Change {
    std::int64_t rank;
    bool add;  // after a removal of the same rank
    const SearchEntry* entry;
  };
  std::vector<Change> changes;
  changes.reserve(added.size() + removed.size());
  for (const SearchEntry* entry : removed) changes.push_back({entry->Rank, false, entry});
  for (SearchEntry& entry : added) {
    entry.Rank = SearchEntry::RankOf(entry.UpdateDate, entry.Id);
    changes.push_back({entry.Rank, true, &entry});
  }
  std::sort(changes.begin(), changes.end(),
            [](const Change& a, const Change& b) { return a.rank != b.rank ? a.rank < b.rank : a.add < b.add; });

  index_->BeginTransaction();
  RollbackUnlessEnded end{*index_};
  // The rows in Id order, the old ones first; then the titles in rank order.
  for (const SearchEntry* entry : removed) index_->Delete<SearchEntry>(entry->Id);
  for (const SearchEntry& entry : added) index_->Insert(entry);
  for (const Change& change : changes) {
    if (change.add) {
      AddTitle(*index_, *change.entry);
    } else {
      RemoveTitle(*index_, *change.entry);
    }
  }
  if (last) Finish();
  index_->Commit();
  lastId_ = upTo;
  return last;
}

void SearchIndexUpdater::Finish() {
  // Stored only when every step read the same state of the catalogue.
  if (CatalogueMarker(*catalogue_) != marker_) return;
  SearchIndexFile::SetMeta(*index_, kMarkerKey, marker_);
  upToDate_ = true;
}

}  // namespace vitrina
