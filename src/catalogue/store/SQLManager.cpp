#include "catalogue/store/SQLManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/store/CatalogueImage.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/UiThread.h"
#include "platform/engine/WorkerPool.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DatabaseError.h"
#include "platform/store/DatabaseImage.h"
#include "platform/store/DurableFile.h"

namespace vitrina {

namespace {

// Waits until the disk holds what the system has of `file`; false when it cannot. Any thread.
bool WriteThrough(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fdatasync(fd) == 0;
  ::close(fd);
  return synced;
}

// The catalogue's image: the file a fresh install starts from, and the tables a copy must hold.
store::DatabaseImage Image() {
  return store::DatabaseImage(CatalogueImage(), {store::Table<Rubric>::name, store::Table<Video>::name,
                                                 store::Table<VideoRubricPair>::name});
}

}  // namespace

engine::SingleInstance<SQLManager> SQLManager::instance_;

SQLManager* SQLManager::Instance() { return instance_.GetOrFind(true); }

SQLManager& SQLManager::Store() {
  SQLManager* store = Instance();
  if (store == nullptr) throw std::runtime_error("there is no catalogue store: no SQLManager is loaded");
  return *store;
}

store::Database& SQLManager::database() {
  engine::UiThread::Check("SQLManager::database");
  if (database_) return *database_;
  const os::DataFolder* folder = runtime().Service<os::DataFolder>();
  if (folder == nullptr) throw std::runtime_error("the catalogue store has no data folder to open its file in");
  const store::DatabaseImage image = Image();
  const std::filesystem::path marker = folder->path() / kInUseMarker;
  std::error_code ec;
  const bool unclean = std::filesystem::exists(std::filesystem::symlink_status(marker, ec));
  if (!unclean) {
    const std::string error = store::DurableFile::Replace(marker, "");
    if (!error.empty()) engine::Log::Error("SQLManager: " + error);
  }
  corruption_reports_ = store::DatabaseError::CorruptionReports();
  std::unique_ptr<store::Database> opened = image.Open(folder->path() / kFileName, unclean);
  Configure(*opened);
  database_ = std::move(opened);
  marker_ = marker;
  return *database_;
}

void SQLManager::Configure(store::Database& opened) {
  // A file of an earlier build may be in write-ahead-log mode: this copies its log back in.
  opened.Execute("PRAGMA journal_mode = DELETE");
  opened.Execute("PRAGMA synchronous = OFF");
  // A small page cache: the refresh's pages go to the file a few at a time during its budgeted
  // writes, instead of all at once in its commit.
  opened.Execute("PRAGMA cache_size = -512");
}

void SQLManager::SetAsideDamaged() {
  if (!database_) return;
  const std::filesystem::path file = database_->path();
  database_.reset();
  const store::DatabaseImage image = Image();
  std::unique_ptr<store::Database> opened = image.Replace(file, "a read or a write met damage");
  Configure(*opened);
  database_ = std::move(opened);
  // The damage went with the file: a clean end takes the marker away again.
  corruption_reports_ = store::DatabaseError::CorruptionReports();
}

void SQLManager::Commit() {
  database().Commit();
  engine::WorkerPool::Of(runtime()).Post([file = database_->path()]() -> engine::WorkerPool::Completion {
    WriteThrough(file);
    return {};
  });
}

void SQLManager::OnDestroy() {
  Component::OnDestroy();
  if (!database_) return;
  const std::filesystem::path file = database_->path();
  database_.reset();
  if (!WriteThrough(file)) {
    engine::Log::Error("SQLManager: the catalogue file " + file.string() + " could not be written to the disk");
    return;
  }
  if (marker_.empty() || store::DatabaseError::CorruptionReports() != corruption_reports_) return;
  std::error_code ec;
  std::filesystem::remove(marker_, ec);
}

}  // namespace vitrina
