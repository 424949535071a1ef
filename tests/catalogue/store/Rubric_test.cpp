/*
 * Checks how category records are saved, read back and deleted, and what a deletion does to the
 * links and videos around them. The fixture provides a store, and the static functions of Rubric,
 * Video and VideoRubricPair work on it without being handed it.
 */
#include "catalogue/store/Rubric.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "support/CatalogueStore.h"

namespace vitrina {
namespace {

using namespace date;
using std::chrono::hours;
using std::chrono::milliseconds;

const store::DateTime kDay = store::DateTime{sys_days{2024_y / March / 5}};

std::vector<std::int32_t> Ids(const std::vector<Rubric>& rubrics) {
  std::vector<std::int32_t> ids;
  for (const Rubric& r : rubrics) ids.push_back(r.Id);
  return ids;
}

class RubricTest : public testing::CatalogueTest {};

TEST_F(RubricTest, SavingAStoredIdReplacesTheRow) {
  Rubric(7, "News", 2, kDay).Save();
  Rubric(7, "Noticias", 5, kDay + hours{1}).Save();
  EXPECT_EQ(Rows("Rubric"), 1);
  EXPECT_EQ(Rubric::Get(7), Rubric(7, "Noticias", 5, kDay + hours{1}));
  EXPECT_FALSE(Rubric::Get(8));
  EXPECT_EQ(Rubric::Get(7)->ToString(), "[Rubric: Id=7, Label=Noticias, Order=5, UpdateDate=2024-03-05 01:00:00]");
}

TEST_F(RubricTest, AllReturnsStoredCategoriesInIdOrderAndListTheAskedOnes) {
  Rubric::SaveAll({Rubric(59281, "c", 3, kDay), Rubric(59215, "a", 1, kDay), Rubric(59251, "b", 2, kDay)});
  EXPECT_EQ(Ids(Rubric::GetAll()), (std::vector<std::int32_t>{59215, 59251, 59281}));
  // The result's order is left open, and the id 1, which is not stored, is passed over without an
  // error.
  EXPECT_THAT(Ids(Rubric::GetList({59281, 59215, 1})), ::testing::UnorderedElementsAre(59215, 59281));
  EXPECT_TRUE(Rubric::GetList({}).empty());
}

TEST_F(RubricTest, DatesAreStoredToTheWholeSecondAndTheMinimumDateRoundTrips) {
  // 1999 ms is stored as 1 second: the fraction is cut off, where rounding would give 2.
  Rubric(1, "fraction", 0, kDay + milliseconds{1999}).Save();
  Rubric(2, "minimum", 0, store::MinDateTime()).Save();
  EXPECT_EQ(Rubric::Get(1)->UpdateDate, kDay + std::chrono::seconds{1});
  EXPECT_EQ(Rubric::Get(2)->UpdateDate, store::MinDateTime());
  EXPECT_EQ(store->database().ExecuteScalar<std::string>("select \"UpdateDate\" from \"Rubric\" where \"Id\" = 2"),
            "0001-01-01 00:00:00");
}

TEST_F(RubricTest, DeletingCategoriesRemovesTheirLinksButNotTheirVideos) {
  Rubric::SaveAll({Rubric(1, "one", 0, kDay), Rubric(2, "two", 0, kDay), Rubric(3, "three", 0, kDay)});
  Video video(10, "shared", kDay, "v", "i");
  video.Pairs = {{VideoRubricPair(10, 1, 0), VideoRubricPair(10, 2, 0), VideoRubricPair(10, 3, 0)}};
  Video only(11, "only in two", kDay, "v", "i");
  only.Pairs = {{VideoRubricPair(11, 2, 1)}};
  Video::SaveAll({video, only});

  Rubric::Delete(1);
  // Only the Id selects the row to delete; the other fields differ from the stored ones on
  // purpose.
  Rubric::DeleteAll(std::vector<Rubric>{Rubric(2, "label and date play no part", 9, store::MinDateTime())});
  EXPECT_EQ(Ids(Rubric::GetAll()), std::vector<std::int32_t>{3});
  EXPECT_EQ(VideoRubricPair::GetAll(), std::vector<VideoRubricPair>{VideoRubricPair(10, 3, 0)});
  EXPECT_EQ(Rows("Video"), 2);

  // Videos without a link go only in this separate step. Video 10 is still linked to category 3,
  // while 11 lost its only link with category 2.
  VideoRubricPair::DeleteVideosWithoutRubric();
  EXPECT_TRUE(Video::Get(10));
  EXPECT_FALSE(Video::Get(11));
}

TEST_F(RubricTest, DeleteAllRemovesOnlyCategories) {
  Rubric(1, "one", 0, kDay).Save();
  // The link is stored although there is no video 10, and it outlives the call without arguments,
  // unlike the deletions by id or by list, which take the links along.
  VideoRubricPair(10, 1, 0).Save();
  Rubric::DeleteAll();
  EXPECT_EQ(Rows("Rubric"), 0);
  EXPECT_EQ(Rows("VideoRubricPair"), 1);
}

}  // namespace
}  // namespace vitrina
