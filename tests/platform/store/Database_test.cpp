/*
 * Tests a typed layer over SQLite with two record types, one with a primary key and one without.
 * Each type's Table specialisation lists its columns, and from that list come the insert
 * statement, the lookup by key and the mapping of result rows to members by column name. The
 * fixture creates matching tables in a new file for each test. The later tests cover failures,
 * which arrive as DatabaseError, the cache of prepared statements, and transactions, whose state
 * the connection tracks with a flag of its own.
 */
#include "platform/store/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/DatabaseError.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

struct Item {
  std::int32_t Id = 0;
  std::string Name;
  DateTime When = MinDateTime();
  std::int32_t Count = 0;
  // Has a column in the SQL table but is not declared as one below, so this default shows whether
  // a read or a write touched it.
  std::string Note = "in memory only";

  // Compares every member, Note included, so one check covers a whole record.
  bool operator==(const Item&) const = default;
};

struct Tag {
  std::int32_t ItemId = 0;
  std::string Label;

  bool operator==(const Tag&) const = default;
};

}  // namespace

// The specialisations belong in the template's own namespace, so the unnamed namespace is closed
// before them and opened again after.
template <>
struct Table<Item> {
  static constexpr const char* name = "Item";
  // The order here is the order of the columns in the insert statement.
  static constexpr auto columns = std::make_tuple(PrimaryKey("Id", &Item::Id), Column("Name", &Item::Name),
                                                  Column("When", &Item::When), Column("Count", &Item::Count));
  // Names the member that is deliberately left out of the columns.
  static constexpr std::array<const char*, 1> ignored = {"Note"};
};

template <>
struct Table<Tag> {
  static constexpr const char* name = "Tag";
  // No PrimaryKey among the columns, so TableInfo reports hasPrimaryKey as false.
  static constexpr auto columns = std::make_tuple(Column("ItemId", &Tag::ItemId), Column("Label", &Tag::Label));
};

namespace {

using namespace date;
using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

const DateTime kNoon = DateTime{sys_days{2023_y / June / 1}} + hours{12};

class DatabaseTest : public ::testing::Test {
 protected:
  DatabaseTest() {
    // "Note" exists in the table so that plain SQL can fill it and the tests can see it ignored.
    db.Execute(R"(create table "Item" ("Id" integer primary key, "Name" text not null, "When" text not null,
                  "Count" integer, "Note" text))");
    // The unique pair lets a Tag conflict although it has no primary key.
    db.Execute(R"(create table "Tag" ("ItemId" integer not null, "Label" text not null, unique ("ItemId", "Label")))");
  }

  std::int32_t Count(const std::string& table) {
    // A table name cannot be bound as a parameter, so it is put into the text in quotes. A count
    // always gives one row, which makes value() sound here.
    return db.ExecuteScalar<std::int32_t>("select count(*) from \"" + table + "\"").value();
  }

  // Declared before `db`, so the folder exists when the file is made and is removed only after the
  // connection has closed.
  testing::TempDir dir;
  Database db{dir / "items.db", Database::OpenMode::CreateIfMissing};
};

TEST_F(DatabaseTest, InsertStatementIsBuiltFromTheDeclaration) {
  EXPECT_EQ(TableInfo<Item>::InsertSql("or replace"),
            R"(insert or replace into "Item"("Id","Name","When","Count") values (?,?,?,?))");
  EXPECT_EQ(TableInfo<Tag>::InsertSql("or ignore"), R"(insert or ignore into "Tag"("ItemId","Label") values (?,?))");
  EXPECT_FALSE(TableInfo<Tag>::hasPrimaryKey);
}

TEST_F(DatabaseTest, InsertedRecordsReadBackByKeyWithTheirConflictClause) {
  EXPECT_EQ(db.Insert(Item{1, "one", kNoon, 10, "x"}), 1);
  std::optional<Item> read = db.Get<Item>(1);
  ASSERT_TRUE(read);
  // The "x" in Note was not written, and reading leaves the member at its default.
  EXPECT_EQ(*read, (Item{1, "one", kNoon, 10, "in memory only"}));
  EXPECT_FALSE(db.Get<Item>(2));

  // A plain insert of the same key fails with SQLite's message; "or replace" replaces the row.
  try {
    db.Insert(Item{1, "again", kNoon, 11});
    FAIL() << "a second insert of the same key succeeded";
  } catch (const DatabaseError& error) {
    EXPECT_STREQ(error.what(), "UNIQUE constraint failed: Item.Id");
    EXPECT_EQ(error.primaryCode(), SQLITE_CONSTRAINT);
  }
  db.Insert(Item{1, "replaced", kNoon + hours{1}, 12}, "or replace");
  EXPECT_EQ(Count("Item"), 1);
  EXPECT_EQ(db.Get<Item>(1)->Name, "replaced");
  EXPECT_EQ(db.Get<Item>(1)->When, kNoon + hours{1});

  // "or replace" also replaces on a unique key that is not the primary key.
  db.Insert(Tag{1, "red"});
  db.Insert(Tag{1, "red"}, "or replace");
  // An ignored insert changes no row and returns 0 instead of throwing.
  EXPECT_EQ(db.Insert(Tag{1, "red"}, "or ignore"), 0);
  EXPECT_EQ(Count("Tag"), 1);
}

TEST_F(DatabaseTest, AnInserterRunsManyRowsThroughOneStatementAndOutlivesAFailedRow) {
  {
    Database::Inserter<Item> insert(db, "or replace");
    for (std::int32_t id = 1; id <= 3; ++id) EXPECT_EQ(insert(Item{id, "item " + std::to_string(id), kNoon, id}), 1);
    // Replaces the row with Id 2 through the same statement, so the count below stays at 3.
    insert(Item{2, "replaced", kNoon + seconds{1}, 20});
    // Other statements run meanwhile, the plain insert of the same type included.
    EXPECT_EQ(Count("Item"), 3);
    db.Insert(Item{4, "plain", kNoon, 4});
  }
  EXPECT_EQ(db.Get<Item>(2), (Item{2, "replaced", kNoon + seconds{1}, 20}));
  EXPECT_EQ(db.Get<Item>(4)->Name, "plain");

  // A failing row throws and leaves nothing bound or half run for the next one.
  Database::Inserter<Tag> tag(db);
  tag(Tag{1, "red"});
  // Breaks the unique pair. The same inserter has to accept the next row.
  EXPECT_THROW(tag(Tag{1, "red"}), DatabaseError);
  EXPECT_EQ(tag(Tag{1, "blue"}), 1);
  EXPECT_EQ(db.QueryColumn<std::string>("select \"Label\" from \"Tag\" order by \"Label\""),
            (std::vector<std::string>{"blue", "red"}));
}

TEST_F(DatabaseTest, QueryMapsColumnsByNameAndLeavesUnselectedMembersAtTheirDefault) {
  db.Insert(Item{1, "one", kNoon, 10});
  db.Insert(Item{2, "two", kNoon, 20});
  // Fills the ignored column of row 1, which must not show up in the record read below.
  db.Execute(R"(update "Item" set "Note" = 'stored' where "Id" = ?)", 1);

  // Columns in another order, one under a name of another case, an extra one and a stored column
  // of an ignored member: only declared columns are read, each from the column of its name.
  const std::vector<Item> rows =
      db.Query<Item>(R"(select "Count", 'x' as "Extra", "Note", "Name", "Id" as "ID" from "Item" where "Count" > ? order by "Id")", 5);
  ASSERT_EQ(rows.size(), 2u);
  // "When" was not selected and keeps its default; "Note" was selected but is not declared, so
  // 'stored' is not read.
  EXPECT_EQ(rows[0], (Item{1, "one", MinDateTime(), 10}));
  EXPECT_EQ(rows[1], (Item{2, "two", MinDateTime(), 20}));

  EXPECT_TRUE(db.Query<Item>(R"(select * from "Item" where "Name" = ?)", "none").empty());
  // Takes the first row of the result, here the highest Id.
  EXPECT_EQ(db.FindWithQuery<Item>(R"(select * from "Item" order by "Id" desc)")->Id, 2);
  EXPECT_FALSE(db.FindWithQuery<Item>(R"(select * from "Item" where "Id" = ?)", 3));
}

TEST_F(DatabaseTest, ExecuteBindsPositionalArgumentsAndCountsChanges) {
  EXPECT_EQ(db.Execute(R"(insert into "Item" values (?, ?, ?, ?, ?))", 7, std::string("seven"), kNoon, std::int64_t{3},
                       "note"),
            1);
  const Item read = db.Get<Item>(7).value();
  EXPECT_EQ(read, (Item{7, "seven", kNoon, 3}));
  // The time is stored as text, without a fraction for a whole second.
  EXPECT_EQ(db.ExecuteScalar<std::string>(R"(select "When" from "Item")"), "2023-06-01 12:00:00");
  // A value bound into a statement never changes what the statement does.
  EXPECT_EQ(db.Execute(R"(update "Item" set "Name" = ? where "Id" = ?)", "x'; drop table \"Item\"; --", 7), 1);
  EXPECT_EQ(db.Get<Item>(7)->Name, "x'; drop table \"Item\"; --");
  // Matching no row is no failure; the count is just 0.
  EXPECT_EQ(db.Execute(R"(update "Item" set "Count" = 0 where "Id" = ?)", 8), 0);
}

TEST_F(DatabaseTest, DeleteByPrimaryKeyRemovesThatRowOnly) {
  db.Insert(Item{1, "one", kNoon, 1});
  db.Insert(Item{2, "two", kNoon, 2});
  EXPECT_EQ(db.Delete<Item>(1), 1);
  EXPECT_EQ(db.Delete<Item>(1), 0);
  EXPECT_FALSE(db.Get<Item>(1));
  EXPECT_TRUE(db.Get<Item>(2));
}

TEST_F(DatabaseTest, FailuresRaiseWithSQLitesMessage) {
  struct Case {
    std::string sql;
    std::string message;
  };
  // The first two fail while the statement is prepared, the third only when it runs; all arrive as
  // the same exception.
  const std::vector<Case> cases = {
      {R"(select * from "Missing")", "no such table: Missing"},
      {R"(selec * from "Item")", "near \"selec\": syntax error"},
      {R"(insert into "Item"("Id", "When") values (1, 'x'))", "NOT NULL constraint failed: Item.Name"},
  };
  for (const Case& c : cases) {
    try {
      db.Execute(c.sql);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no failure for " << c.sql;
    } catch (const DatabaseError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // The connection stays usable after a failure.
  EXPECT_EQ(db.Insert(Item{1, "one", kNoon, 1}), 1);
}

TEST_F(DatabaseTest, ValuesThatCannotBeReadIntoTheirMembersRaise) {
  // SQLite accepts any text in a text column and up to 64 bits in an integer one, so plain SQL can
  // store values that the members cannot hold.
  db.Execute(R"(insert into "Item" values (1, 'one', 'not a date', 1, null))");
  // 4294967296 is 2^32: cut to 32 bits it would silently become 0, hence the exception expected
  // below.
  db.Execute(R"(insert into "Item" values (2, 'two', '2023-06-01 12:00:00', 4294967296, null))");
  EXPECT_THROW(db.Get<Item>(1), DatabaseError);
  try {
    db.Get<Item>(2);
    FAIL() << "a 33-bit value was read into a 32-bit member";
  } catch (const DatabaseError& error) {
    EXPECT_STREQ(error.what(), "the value 4294967296 of column \"Count\" does not fit in 32 bits");
  }
  // The failed runs left their cached statement ready for the next one.
  db.Execute(R"(update "Item" set "When" = '2023-06-01 12:00:00', "Count" = 1)");
  EXPECT_EQ(db.Get<Item>(1)->When, kNoon);
  EXPECT_EQ(db.Get<Item>(2)->Count, 1);
}

TEST_F(DatabaseTest, StatementsAreCachedPerTextAndTheCacheStaysBounded) {
  db.Insert(Item{1, "one", kNoon, 1});
  // Counted after the insert, so that its statement is already included.
  const std::size_t before = db.CachedStatementCount();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(db.Get<Item>(1)->Name, "one");
  // Three lookups share one text and so add one statement, not three.
  EXPECT_EQ(db.CachedStatementCount(), before + 1);

  // The number is part of the text and not bound, which makes 200 different statements.
  for (int i = 0; i < 200; ++i) db.Query<Item>(R"(select * from "Item" where "Id" in ()" + std::to_string(i) + ")");
  EXPECT_LE(db.CachedStatementCount(), 64u);
  // Has to work whether or not its statement is still among the kept ones.
  EXPECT_EQ(db.Get<Item>(1)->Name, "one");
}

TEST_F(DatabaseTest, RollbackUndoesTheTransactionAndASecondBeginDoesNothing) {
  db.Insert(Item{1, "kept", kNoon, 1});
  db.BeginTransaction();
  db.Insert(Item{2, "undone", kNoon, 2});
  // Transactions do not nest: this starts nothing new, so the rollback below also undoes the
  // insert made before it.
  db.BeginTransaction();
  EXPECT_TRUE(db.IsInTransaction());
  db.Insert(Item{1, "undone", kNoon, 3}, "or replace");
  db.Rollback();
  EXPECT_FALSE(db.IsInTransaction());
  // Row 2 is gone and row 1 has its old name again, so the replacement was undone too.
  EXPECT_EQ(Count("Item"), 1);
  EXPECT_EQ(db.Get<Item>(1)->Name, "kept");

  // Commit and rollback with no transaction open do nothing.
  db.Commit();
  db.Rollback();

  db.BeginTransaction();
  db.Insert(Item{2, "committed", kNoon, 2});
  db.Commit();
  EXPECT_FALSE(db.IsInTransaction());
  // A second connection sees only what was committed.
  Database other(dir / "items.db");
  EXPECT_EQ(other.Get<Item>(2)->Name, "committed");
}

TEST_F(DatabaseTest, AFailedCommitKeepsTheTransactionOpenForTheRollback) {
  // SQLite ignores this setting inside a transaction, so it has to come before BeginTransaction.
  db.Execute("PRAGMA foreign_keys = ON");
  // The deferred reference lets the insert of 42 pass without a matching Item; it is checked at
  // the commit, which then fails.
  db.Execute(R"(create table "Child" ("ItemId" integer references "Item"("Id") deferrable initially deferred))");
  db.BeginTransaction();
  db.Execute(R"(insert into "Child" values (42))");
  EXPECT_THROW(db.Commit(), DatabaseError);
  // SQLite keeps the transaction open after such a failure, and the flag has to agree or the
  // rollback would do nothing.
  EXPECT_TRUE(db.IsInTransaction());
  db.Rollback();
  EXPECT_FALSE(db.IsInTransaction());
  EXPECT_EQ(Count("Child"), 0);
}

TEST_F(DatabaseTest, RollbackAfterSQLiteEndedTheTransactionOnlyClearsTheFlag) {
  db.BeginTransaction();
  db.Insert(Item{1, "one", kNoon, 1});
  // Ends the transaction in SQLite by plain SQL while the connection's own flag is still set.
  db.Execute("rollback");
  // A second rollback in SQLite would fail with no transaction active, and that must not reach the
  // caller.
  EXPECT_NO_THROW(db.Rollback());
  EXPECT_FALSE(db.IsInTransaction());
  // With the flag still set, this call would do nothing and later writes would run outside a
  // transaction.
  db.BeginTransaction();
  EXPECT_TRUE(db.IsInTransaction());
  db.Commit();
}

}  // namespace
}  // namespace vitrina::store
