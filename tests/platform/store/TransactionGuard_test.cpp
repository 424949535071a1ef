/*
 * Checks the scope rule of TransactionGuard against a real database file: leaving the scope
 * without Commit undoes the insert and ends the transaction, while a committed insert stays.
 */
#include "platform/store/TransactionGuard.h"

#include <gtest/gtest.h>

#include "platform/store/Database.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

class TransactionGuardTest : public ::testing::Test {
 protected:
  TransactionGuardTest() { db.Execute("create table t (x integer)"); }
  int Rows() { return db.ExecuteScalar<int>("select count(*) from t").value(); }

  testing::TempDir dir;
  // Declared after the folder so that the folder exists when the file is created, and open before
  // the constructor body creates the table.
  Database db{dir / "guard.db", Database::OpenMode::CreateIfMissing};
};

TEST_F(TransactionGuardTest, RollsBackUnlessCommitted) {
  {
    TransactionGuard transaction(db);
    db.Execute("insert into t values (1)");
    EXPECT_TRUE(db.IsInTransaction());
  }
  EXPECT_FALSE(db.IsInTransaction());
  EXPECT_EQ(Rows(), 0);
  {
    TransactionGuard transaction(db);
    db.Execute("insert into t values (1)");
    transaction.Commit();
  }
  EXPECT_EQ(Rows(), 1);
}

}  // namespace
}  // namespace vitrina::store
