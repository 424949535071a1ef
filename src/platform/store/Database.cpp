#include "platform/store/Database.h"

#include <sqlite3.h>

#include <cassert>

#include "platform/store/DatabaseError.h"

namespace vitrina::store {

namespace {

// Texts built from id lists are one-off; past this many texts, idle statements are dropped.
constexpr std::size_t kMaxCachedStatements = 64;

}  // namespace

Database::Database(const std::filesystem::path& file, OpenMode mode) : path_(file) {
  // SQLite's allocation statistics take a process-wide mutex around every allocation; nothing
  // here reads them. Settable only before SQLite's first use, so a refusal is of no concern.
  static const int kNoMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)kNoMemoryStatistics;
  const int flags = SQLITE_OPEN_READWRITE | (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
  const int code = sqlite3_open_v2(path_.c_str(), &connection_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = connection_ != nullptr ? sqlite3_errmsg(connection_) : sqlite3_errstr(code);
    const int extended = connection_ != nullptr ? sqlite3_extended_errcode(connection_) : code;
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
    throw DatabaseError(extended, message + ": " + path_.string());
  }
  sqlite3_extended_result_codes(connection_, 1);
}

Database::~Database() {
  cache_.clear();
  sqlite3_close_v2(connection_);
}

Database::Lease::Lease(Database& database, std::string_view sql) : entry_(&database.Acquire(sql)) {
  entry_->inUse = true;
}

Database::Lease::~Lease() {
  entry_->statement->Reset();
  entry_->inUse = false;
}

Database::CachedStatement& Database::Acquire(std::string_view sql) {
  if (auto found = cache_.find(sql); found != cache_.end()) {
    assert(!found->second.inUse && "a statement text is run again while it is still running");
    return found->second;
  }
  if (cache_.size() >= kMaxCachedStatements) std::erase_if(cache_, [](const auto& entry) { return !entry.second.inUse; });
  auto statement = std::make_unique<Statement>(connection_, sql, &damage_found_);
  return cache_.emplace(std::string(sql), CachedStatement{std::move(statement), false}).first->second;
}

int Database::Changes() const { return sqlite3_changes(connection_); }

void Database::BeginTransaction() {
  if (in_transaction_) return;
  Execute("begin transaction");
  in_transaction_ = true;
}

void Database::Commit() {
  if (!in_transaction_) return;
  try {
    Execute("commit");
  } catch (...) {
    // A commit that fails (a deferred constraint, a busy file) can leave the transaction open;
    // the flag follows SQLite so that the caller's rollback still ends it.
    in_transaction_ = sqlite3_get_autocommit(connection_) == 0;
    throw;
  }
  in_transaction_ = false;
}

void Database::Rollback() {
  if (!in_transaction_) return;
  in_transaction_ = false;
  if (sqlite3_get_autocommit(connection_) != 0) return;
  try {
    Execute("rollback");
  } catch (...) {
    in_transaction_ = sqlite3_get_autocommit(connection_) == 0;
    throw;
  }
}

}  // namespace vitrina::store
