#pragma once

#include <filesystem>
#include <memory>
#include <ranges>

#include "platform/engine/Component.h"
#include "platform/store/Database.h"

namespace vitrina {

// The catalogue's database access component: it owns the one connection to the catalogue file
// (with the mapping layer's cached statements and in-transaction flag) for the life of its
// element. BBDD makes the one on its element the store of the process. UI thread only.
class SQLManager : public engine::Component {
 public:
  // The file's name in the data folder.
  static constexpr const char* kFileName = "catalogue.db";
  // Beside the file while a connection is open: found at opening, it says the last run did not
  // end cleanly (or saw the file damaged), and the file is checked (quick_check) before use.
  static constexpr const char* kInUseMarker = "catalogue.db.in-use";

  // The connection, opened on first use on the file kFileName in the runtime's os::DataFolder.
  // An absent file is made from the catalogue image; a damaged one is kept aside and replaced
  // (see store::DatabaseImage), the full check running only after an unclean end (kInUseMarker).
  // The file is kept in write-ahead-log mode with synchronous=NORMAL: a commit appends to the
  // log without waiting for the disk, a killed process leaves the file as it was before or after
  // each transaction, and a power loss may lose the last transactions but never mixes them.
  // The log is copied back into the file off the UI thread (Checkpoint) and when the connection
  // closes. Throws std::runtime_error when no data folder is registered and store::DatabaseError
  // when the file cannot be opened or made.
  store::Database& database();
  bool isOpen() const { return database_ != nullptr; }

  // Inserts `o` into its record's table with "or replace": a row with the same primary key, or
  // the same value of another unique key, is replaced.
  template <store::Mapped Record>
  void InsertOrUpdate(const Record& o) {
    database().Insert(o, "or replace");
  }

  // InsertOrUpdate of each element in order, with no transaction of its own; the first failure
  // stops the loop and reaches the caller.
  template <std::ranges::input_range Records>
  void InsertOrUpdateAll(const Records& obs) {
    for (const auto& o : obs) InsertOrUpdate(o);
  }

  // The store's one transaction (see store::Database).
  void BeginTransaction() { database().BeginTransaction(); }
  void Commit() { database().Commit(); }
  void Rollback() { database().Rollback(); }
  bool IsInTransaction() const { return database_ != nullptr && database_->IsInTransaction(); }

  // Copies the write-ahead log back into the file on the runtime's worker pool, through a
  // connection of its own, as far as no reader needs it (a passive checkpoint). Does nothing
  // while the connection is closed. A failure is ignored: the next checkpoint or the close does it.
  void Checkpoint();

  // Closes the connection; the marker goes with it, unless a file was reported damaged meanwhile.
  void OnDestroy() override;

 private:
  std::unique_ptr<store::Database> database_;
  std::filesystem::path marker_;
  long corruption_reports_ = 0;  // store::DatabaseError::CorruptionReports() at opening
};

}  // namespace vitrina
