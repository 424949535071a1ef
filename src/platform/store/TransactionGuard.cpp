/*
 * Ties a transaction to a scope through one flag, which tells the destructor whether a rollback is
 * still due.
 */
#include "platform/store/TransactionGuard.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/store/Database.h"

namespace vitrina::store {

TransactionGuard::TransactionGuard(Database& database) : database_(database) { database_.BeginTransaction(); }

TransactionGuard::~TransactionGuard() {
  if (committed_) return;
  // An exception leaving a destructor would terminate the program.
  try {
    database_.Rollback();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("cannot roll back the transaction: ") + error.what());
  }
}

void TransactionGuard::Commit() {
  database_.Commit();
  // Reached only when the commit did not throw.
  committed_ = true;
}

}  // namespace vitrina::store
