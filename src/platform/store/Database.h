#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/Statement.h"
#include "platform/store/Table.h"

struct sqlite3;

namespace vitrina::store {

// One SQLite connection and the record mapping over it.
//
// Prepared statements are cached per statement text and reused (reset, bindings cleared) after
// each use. Every failure of SQLite or of the mapping leaves as a DatabaseError carrying SQLite's
// message; nothing here catches. Statement texts come from the caller or from the record
// declarations (Table<T>); values always travel as bound arguments.
//
// Transactions: one at a time, guarded by an in-transaction flag, no nesting and no save point.
// A statement that fails inside a transaction leaves it open; ending it is the caller's business.
// One thread at a time: the catalogue's connection is the UI thread's; a connection made on a
// worker stays with whichever one thread uses it at a time.
class Database {
 public:
  enum class OpenMode {
    Existing,         // the file must exist
    CreateIfMissing,  // a missing file becomes an empty database
  };

  // Opens the database file `file`. Throws DatabaseError when it cannot be opened. Opening reads
  // nothing yet: a file that is not a database fails at its first statement.
  explicit Database(const std::filesystem::path& file, OpenMode mode = OpenMode::Existing);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The SQLite connection, for the C API calls that the mapping does not offer (tokenizers,
  // progress handlers, file controls). It lives as long as this object.
  sqlite3* handle() const { return connection_; }

  // Runs `sql` with positional arguments to its end. Returns the number of rows it changed.
  template <typename... Args>
  int Execute(std::string_view sql, const Args&... args) {
    Lease lease(*this, sql);
    lease->BindAll(args...);
    while (lease->Step()) {
    }
    return Changes();
  }

  // Runs `sql` with positional arguments and returns the first column of its first row, or none
  // when there is no row. A NULL reads as the type's default value.
  template <typename Value, typename... Args>
  std::optional<Value> ExecuteScalar(std::string_view sql, const Args&... args) {
    Lease lease(*this, sql);
    lease->BindAll(args...);
    if (!lease->Step()) return std::nullopt;
    Value value{};
    lease->Read(0, value);
    return value;
  }

  // Runs `sql` with positional arguments and returns the first column of every row, in row order.
  // A NULL reads as the type's default value.
  template <typename Value, typename... Args>
  std::vector<Value> QueryColumn(std::string_view sql, const Args&... args) {
    Lease lease(*this, sql);
    lease->BindAll(args...);
    std::vector<Value> values;
    while (lease->Step()) lease->Read(0, values.emplace_back());
    return values;
  }

  // Runs `sql` with positional arguments and returns one new record per row, each mapped column
  // set from the result column of the same name; members without such a column keep their
  // default. Empty when no row matches.
  template <Mapped Record, typename... Args>
  std::vector<Record> Query(std::string_view sql, const Args&... args) {
    Lease lease(*this, sql);
    lease->BindAll(args...);
    std::vector<Record> rows;
    const auto columns = ColumnIndexes<Record>(*lease);
    while (lease->Step()) rows.push_back(ReadRecord<Record>(*lease, columns));
    return rows;
  }

  // The first record of Query, or none.
  template <Mapped Record, typename... Args>
  std::optional<Record> FindWithQuery(std::string_view sql, const Args&... args) {
    Lease lease(*this, sql);
    lease->BindAll(args...);
    const auto columns = ColumnIndexes<Record>(*lease);
    if (!lease->Step()) return std::nullopt;
    return ReadRecord<Record>(*lease, columns);
  }

  // The record whose primary key equals `key`, or none.
  template <Mapped Record, typename Key>
  std::optional<Record> Get(const Key& key) {
    return FindWithQuery<Record>(TableInfo<Record>::GetByKeySql(), key);
  }

  // Inserts `record` with the conflict clause `conflict` ("", "or replace", "or ignore", ...), a
  // literal of the caller's, never outside input. Returns the number of rows inserted.
  template <Mapped Record>
  int Insert(const Record& record, std::string_view conflict = "") {
    Lease lease(*this, InsertSqlFor<Record>(conflict));
    int index = 0;
    TableInfo<Record>::ForEachColumn([&](const auto& column) { lease->Bind(++index, record.*column.member); });
    while (lease->Step()) {
    }
    return Changes();
  }

  // Inserts records of one type with the conflict clause `conflict` (as Insert) through one
  // statement held for the inserter's life, so that a run of thousands of rows looks nothing up
  // per row. While it lives, Insert of the same type and clause must not run (the statement is
  // taken); other statements may. It must not outlive its database.
  template <Mapped Record>
  class Inserter;

  // Deletes the row whose primary key equals `key`. Returns the number of rows deleted.
  template <Mapped Record, typename Key>
  int Delete(const Key& key) {
    return Execute(TableInfo<Record>::DeleteByKeySql(), key);
  }

  // "begin transaction", only when none is open: a second begin does nothing.
  void BeginTransaction();
  // "commit", only when a transaction is open; clears the flag. When the commit fails and SQLite
  // keeps the transaction open, the flag stays set, so that Rollback can still end it.
  void Commit();
  // "rollback", only when a transaction is open; clears the flag. When SQLite has already rolled
  // the transaction back by itself (after some I/O, full-disk or memory errors) only the flag
  // is cleared.
  void Rollback();
  bool IsInTransaction() const { return in_transaction_; }

  // True once a statement of this connection failed because the file is damaged (SQLITE_CORRUPT,
  // SQLITE_NOTADB), whatever read or write met it and whoever caught the error.
  bool damageFound() const { return damage_found_; }

  // The number of statement texts in the cache. For tests and diagnostics.
  std::size_t CachedStatementCount() const { return cache_.size(); }

 private:
  struct CachedStatement {
    std::unique_ptr<Statement> statement;
    bool inUse = false;
  };

  // The cached statement for a text, taken for one run and reset when the lease ends.
  class Lease {
   public:
    Lease(Database& database, std::string_view sql);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Statement* operator->() const { return entry_->statement.get(); }
    Statement& operator*() const { return *entry_->statement; }

   private:
    CachedStatement* entry_;
  };

  template <typename Record>
  static std::array<int, TableInfo<Record>::columnCount> ColumnIndexes(const Statement& statement) {
    std::array<int, TableInfo<Record>::columnCount> indexes{};
    std::size_t i = 0;
    TableInfo<Record>::ForEachColumn([&](const auto& column) { indexes[i++] = statement.FindColumn(column.name); });
    return indexes;
  }

  template <typename Record>
  static Record ReadRecord(const Statement& statement, const std::array<int, TableInfo<Record>::columnCount>& indexes) {
    Record record{};
    std::size_t i = 0;
    TableInfo<Record>::ForEachColumn([&](const auto& column) {
      const int index = indexes[i++];
      if (index >= 0) statement.Read(index, record.*column.member);
    });
    return record;
  }

  CachedStatement& Acquire(std::string_view sql);
  int Changes() const;

  std::filesystem::path path_;
  sqlite3* connection_ = nullptr;
  bool damage_found_ = false;
  // Looked up by the statement text without copying it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> cache_;

  // The insert text of a record type for a conflict clause, built once per clause: bulk writes
  // insert thousands of rows of the same type in a row.
  template <Mapped Record>
  static const std::string& InsertSqlFor(std::string_view conflict) {
    static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> texts;
    auto found = texts.find(conflict);
    if (found == texts.end()) found = texts.emplace(std::string(conflict), TableInfo<Record>::InsertSql(conflict)).first;
    return found->second;
  }
  bool in_transaction_ = false;
};

template <Mapped Record>
class Database::Inserter {
 public:
  explicit Inserter(Database& database, std::string_view conflict = "")
      : database_(database), lease_(database, InsertSqlFor<Record>(conflict)) {}

  // Inserts `record`; returns the number of rows inserted. A failure throws DatabaseError and
  // leaves the inserter usable for the next record.
  int operator()(const Record& record) {
    struct ResetAfter {
      Statement& statement;
      ~ResetAfter() { statement.Reset(); }
    } reset{*lease_};
    int index = 0;
    TableInfo<Record>::ForEachColumn([&](const auto& column) { lease_->Bind(++index, record.*column.member); });
    while (lease_->Step()) {
    }
    return database_.Changes();
  }

 private:
  Database& database_;
  Lease lease_;
};

}  // namespace vitrina::store
