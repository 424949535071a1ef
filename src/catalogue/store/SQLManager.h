#pragma once

#include <filesystem>
#include <memory>
#include <ranges>

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"
#include "platform/store/Database.h"

namespace vitrina {

// The catalogue's database access component: it owns the one connection to the catalogue file
// (with the mapping layer's cached statements and in-transaction flag) for the life of its
// element. One of them is the store of the process (Instance), the one every record operation
// uses; the catalogue's bootstrap component claims the one on its element (Claim). UI thread only.
class SQLManager : public engine::Component {
 public:
  // The store of the process: the registered one, or else the first SQLManager found in the
  // current runtime's screen, which is then registered and kept across reloads. Null when there
  // is none.
  static SQLManager* Instance();
  // Instance(), or std::runtime_error when there is none: what every record operation uses.
  static SQLManager& Store();
  // The registered store only, with no search; null when none is registered.
  static SQLManager* Registered() { return instance_.Get(); }
  // For the creation step of the element that holds `own`: registers it as the store of the
  // process (see engine::SingleInstance::Claim). False, with the element of `own` destroyed,
  // when another store is registered.
  static bool Claim(SQLManager& own) { return instance_.Claim(own); }

  // The file's name in the data folder.
  static constexpr const char* kFileName = "catalogue.db";
  // Beside the file while a connection is open: found at opening, it says the last run did not
  // end cleanly (or saw the file damaged), and the file is checked (quick_check) before use.
  static constexpr const char* kInUseMarker = "catalogue.db.in-use";

  // The connection, opened on first use on the file kFileName in the runtime's os::DataFolder.
  // An absent file is made from the catalogue image; a damaged one is kept aside and replaced
  // (see store::DatabaseImage), the full check running only after an unclean end (kInUseMarker).
  // The file keeps a rollback journal ("-journal" beside it while a transaction writes) with
  // synchronous=OFF: SQLite hands every write to the system without waiting for the disk, so a
  // commit costs only the pages still in the small page cache, whatever the size of the
  // transaction. A killed process leaves its writes with the system, the journal included, and
  // the next opening rolls an unfinished transaction back: the file is as it was before or after
  // each transaction. The disk itself is brought up to date off the UI thread after each commit
  // (Commit) and when the connection closes, before the marker goes; a power loss before that
  // leaves the marker behind, so the next opening checks the file and replaces it when damaged.
  // Throws std::runtime_error when no data folder is registered and store::DatabaseError when
  // the file cannot be opened or made.
  store::Database& database();
  bool isOpen() const { return database_ != nullptr; }

  // Inserts `o` into its record's table with "or replace": a row with the same primary key, or
  // the same value of another unique key, is replaced.
  template <store::Mapped Record>
  void InsertOrUpdate(const Record& o) {
    database().Insert(o, "or replace");
  }

  // For a run of thousands of InsertOrUpdate of one record type: each call of the returned
  // inserter runs the same "insert or replace" through one statement held while the inserter
  // lives (see store::Database::Inserter). Meanwhile InsertOrUpdate of `Record` must not run.
  template <store::Mapped Record>
  store::Database::Inserter<Record> BulkInsertOrUpdate() {
    return store::Database::Inserter<Record>(database(), "or replace");
  }

  // InsertOrUpdate of each element in order, with no transaction of its own; the first failure
  // stops the loop and reaches the caller.
  template <std::ranges::input_range Records>
  void InsertOrUpdateAll(const Records& obs) {
    for (const auto& o : obs) InsertOrUpdate(o);
  }

  // The store's one transaction (see store::Database). After a commit, a worker of the
  // runtime's pool writes the file through to the disk (a failure there is ignored: the close
  // writes it through again).
  void BeginTransaction() { database().BeginTransaction(); }
  void Commit();
  void Rollback() { database().Rollback(); }
  bool IsInTransaction() const { return database_ != nullptr && database_->IsInTransaction(); }

  // True once a read or a write on the connection met damage (SQLITE_CORRUPT, SQLITE_NOTADB),
  // whoever caught the error; false again after SetAsideDamaged.
  bool damaged() const { return database_ != nullptr && database_->damageFound(); }
  // Closes the connection (an open transaction is rolled back), keeps the damaged file aside as
  // damage found at opening is kept (store::DatabaseImage) and opens a new copy of the catalogue
  // image in its place. Throws store::DatabaseError when that cannot be done.
  void SetAsideDamaged();

  // Closes the connection and writes the file through to the disk; the marker goes then, unless
  // a file was reported damaged meanwhile (and not set aside since) or the file could not be
  // written through.
  void OnDestroy() override;

 private:
  // The connection's settings, on a file just opened.
  void Configure(store::Database& opened);

  std::unique_ptr<store::Database> database_;
  std::filesystem::path marker_;
  long corruption_reports_ = 0;  // store::DatabaseError::CorruptionReports() at opening

  // The registered store. It reads as unset once that SQLManager has been destroyed, so a later
  // screen or runtime never sees a dangling store.
  static engine::SingleInstance<SQLManager> instance_;
};

}  // namespace vitrina
