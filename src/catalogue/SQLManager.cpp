/*
 * Opens the catalogue file on first use, moves its write-ahead log back on a worker, and closes it
 * with the component. A marker file spans the life of the connection: it is tested and written
 * before opening and removed after closing, so an interrupted run leaves it behind for the next
 * opening to find.
 */
#include "catalogue/SQLManager.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/CatalogueImage.h"
#include "catalogue/Rubric.h"
#include "catalogue/Video.h"
#include "catalogue/VideoRubricPair.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DatabaseError.h"
#include "platform/store/DatabaseImage.h"
#include "platform/store/DurableFile.h"

namespace vitrina {

store::Database& SQLManager::database() {
  if (database_) return *database_;
  const os::DataFolder* folder = runtime().Service<os::DataFolder>();
  if (folder == nullptr) throw std::runtime_error("the catalogue store has no data folder to open its file in");
  const store::DatabaseImage image(CatalogueImage(), {store::Table<Rubric>::name, store::Table<Video>::name,
                                                      store::Table<VideoRubricPair>::name});
  const std::filesystem::path marker = folder->path() / kInUseMarker;
  std::error_code ec;
  // Asked before the marker is written below, which would otherwise hide how the last run ended.
  const bool unclean = std::filesystem::exists(std::filesystem::symlink_status(marker, ec));
  if (!unclean) {
    const std::string error = store::DurableFile::Replace(marker, "");
    if (!error.empty()) engine::Log::Error("SQLManager: " + error);
  }
  // Read before the opening, so that damage reported during it also keeps the marker in OnDestroy.
  corruption_reports_ = store::DatabaseError::CorruptionReports();
  std::unique_ptr<store::Database> opened = image.Open(folder->path() / kFileName, unclean);
  opened->Execute("PRAGMA journal_mode = WAL");
  opened->Execute("PRAGMA synchronous = NORMAL");
  // Commits on this connection no longer checkpoint by themselves; Checkpoint does that work on a
  // worker.
  opened->Execute("PRAGMA wal_autocheckpoint = 0");
  // A small page cache: the refresh's pages go to the log a few at a time during its budgeted
  // writes, instead of all at once in its commit.
  opened->Execute("PRAGMA cache_size = -512");
  database_ = std::move(opened);
  marker_ = marker;
  return *database_;
}

void SQLManager::Checkpoint() {
  if (!database_) return;
  // The path is captured by value and `this` is not, so the task can outlive the component.
  engine::WorkerPool::Of(runtime()).Post([file = database_->path()]() -> engine::WorkerPool::Completion {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(connection, 0);
      sqlite3_exec(connection, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }
    // Called after a failed open too, since SQLite may still have allocated a handle; a null one
    // is ignored.
    sqlite3_close_v2(connection);
    return {};
  });
}

void SQLManager::OnDestroy() {
  Component::OnDestroy();
  database_.reset();
  if (marker_.empty() || store::DatabaseError::CorruptionReports() != corruption_reports_) return;
  std::error_code ec;
  std::filesystem::remove(marker_, ec);
}

}  // namespace vitrina
