#pragma once

namespace vitrina::store {

class Database;

// Begins a transaction on construction and rolls it back on destruction unless Commit ran.
// It follows the database's one-transaction rule: when a transaction is already open, the guard
// joins it, and its commit or rollback ends that transaction. UI thread only.
class TransactionGuard {
 public:
  // Throws DatabaseError when "begin transaction" fails.
  explicit TransactionGuard(Database& database);
  // Rolls back unless committed. A failing rollback is logged as an error, never thrown.
  ~TransactionGuard();
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  // Commits. Throws DatabaseError when "commit" fails; the destructor then rolls back.
  void Commit();

 private:
  Database& database_;
  bool committed_ = false;
};

}  // namespace vitrina::store
