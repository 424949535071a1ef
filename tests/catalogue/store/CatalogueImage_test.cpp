/*
 * Checks the ready-made SQLite database that the program carries as bytes: its tables, its
 * constraints and the index behind the category query. Each test writes the bytes to its own
 * temporary folder and opens them through store::Database, so rows inserted by one test do not
 * reach another. The schema and the query plans are read with the store's typed queries, which
 * need a Table mapping for each row type.
 */
#include "catalogue/store/CatalogueImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Database.h"
#include "platform/store/DatabaseError.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

struct SchemaRow {
  std::string name;
};

struct PlanStep {
  std::string detail;
};

}  // namespace
}  // namespace vitrina

// A specialisation must be declared before the first use that would instantiate it, and from a
// namespace enclosing the template. That is why the test's namespaces are closed here and opened
// again below.
template <>
struct vitrina::store::Table<vitrina::SchemaRow> {
  static constexpr const char* name = "sqlite_master";
  static constexpr auto columns = std::make_tuple(Column("name", &SchemaRow::name));
};

template <>
struct vitrina::store::Table<vitrina::PlanStep> {
  // No such table exists; the query that uses this mapping brings its own SQL, and only the detail
  // column is read from it.
  static constexpr const char* name = "plan";
  static constexpr auto columns = std::make_tuple(Column("detail", &PlanStep::detail));
};

namespace vitrina {
namespace {

// The image written out as a file, as a fresh install gets it.
std::filesystem::path WriteImage(const testing::TempDir& dir) {
  const std::span<const unsigned char> bytes = CatalogueImage();
  // The size is passed explicitly because a database file contains zero bytes, at which a plain C
  // string would end.
  testing::WriteFile(dir / "image.db", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return dir / "image.db";
}

class CatalogueImageTest : public ::testing::Test {
 protected:
  // Must stay declared before db: the image is written into this folder while db is being built,
  // and db is closed before the folder goes.
  testing::TempDir dir;
  store::Database db{WriteImage(dir)};
};

TEST_F(CatalogueImageTest, HoldsTheThreeEmptyTables) {
  std::vector<std::string> tables;
  for (const SchemaRow& row : db.Query<SchemaRow>("select name from sqlite_master where type = 'table' order by name")) {
    tables.push_back(row.name);
    EXPECT_EQ(db.ExecuteScalar<int>("select count(*) from \"" + row.name + "\""), 0) << row.name;
  }
  EXPECT_EQ(tables, (std::vector<std::string>{"Rubric", "Video", "VideoRubricPair"}));
}

TEST_F(CatalogueImageTest, DeclaresTheKeysAndNotNullColumns) {
  db.Execute(R"(insert into "VideoRubricPair" values (1, 2, 0))");
  try {
    // The Order value is not part of the key, so (1, 2, 5) collides with (1, 2, 0).
    db.Execute(R"(insert into "VideoRubricPair" values (1, 2, 5))");
    FAIL() << "a second link for the same video and category was stored";
  } catch (const store::DatabaseError& error) {
    EXPECT_STREQ(error.what(), "UNIQUE constraint failed: VideoRubricPair.VideoId, VideoRubricPair.RubricId");
  }
  db.Execute(R"(insert into "Rubric" values (5, 'a', '2024-01-01 00:00:00', 1))");
  EXPECT_THROW(db.Execute(R"(insert into "Rubric" values (5, 'b', '2024-01-01 00:00:00', 1))"), store::DatabaseError);
  for (const char* sql : {R"(insert into "Rubric" values (6, null, '2024-01-01 00:00:00', 1))",
                          R"(insert into "Video" values (1, 't', '2024-01-01 00:00:00', 'v', null))",
                          R"(insert into "Video" values (2, 't', null, 'v', 'i'))"}) {
    EXPECT_THROW(db.Execute(sql), store::DatabaseError) << sql;
  }
  // The integer keys are the row keys, so a category list comes in ascending Id.
  db.Execute(R"(insert into "Rubric" values (3, 'c', '2024-01-01 00:00:00', 1))");
  // 5 was inserted before 3, yet the first row of the unordered select is 3.
  EXPECT_EQ(db.ExecuteScalar<int>(R"(select "Id" from "Rubric")"), 3);
}

TEST_F(CatalogueImageTest, TheOrderedCategoryQueryIsServedByAnIndex) {
  std::string plan;
  for (const PlanStep& step : db.Query<PlanStep>(
           "EXPLAIN QUERY PLAN SELECT \"Video\".* FROM \"Video\" INNER JOIN \"VideoRubricPair\" ON \"Video\".\"Id\" = "
           "\"VideoRubricPair\".\"VideoId\" WHERE \"VideoRubricPair\".\"RubricId\" = ? ORDER BY "
           "\"VideoRubricPair\".\"Order\" ASC",
           1)) {
    plan += step.detail + "\n";
  }
  EXPECT_NE(plan.find("USING INDEX VideoRubricPair_RubricId_Order (RubricId=?)"), std::string::npos) << plan;
  // A temporary B-tree would mean a separate sort. The index holds each category's links already
  // in Order, so none is needed.
  EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

}  // namespace
}  // namespace vitrina
