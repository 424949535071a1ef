#include "catalogue/store/VideoRubricPair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/Database.h"
#include "support/CatalogueStore.h"

namespace vitrina {
namespace {

class VideoRubricPairTest : public testing::CatalogueTest {};

TEST_F(VideoRubricPairTest, SavingAnExistingLinkKeepsOneRowWithTheNewOrder) {
  VideoRubricPair(10, 1, 0).Save();
  VideoRubricPair::SaveAll({VideoRubricPair(10, 1, 7), VideoRubricPair(10, 2, 3)});
  EXPECT_EQ(Rows("VideoRubricPair"), 2);
  EXPECT_EQ(VideoRubricPair::GetRubricPairs(1), std::vector<VideoRubricPair>{VideoRubricPair(10, 1, 7)});
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(10).size(), 2u);
}

TEST_F(VideoRubricPairTest, DeletesNameBothIdsOrTheCategory) {
  VideoRubricPair::SaveAll({VideoRubricPair(10, 1, 0), VideoRubricPair(10, 2, 0), VideoRubricPair(11, 1, 1),
                            VideoRubricPair(11, 2, 1)});
  // Order plays no part in the delete of a link.
  VideoRubricPair::DeleteAll(std::vector<VideoRubricPair>{VideoRubricPair(10, 2, 99), VideoRubricPair(12, 1, 0)});
  EXPECT_EQ(VideoRubricPair::GetAll(),
            (std::vector<VideoRubricPair>{VideoRubricPair(10, 1, 0), VideoRubricPair(11, 1, 1), VideoRubricPair(11, 2, 1)}));

  VideoRubricPair::DeleteAllWithRubric(1);
  EXPECT_EQ(VideoRubricPair::GetAll(), std::vector<VideoRubricPair>{VideoRubricPair(11, 2, 1)});
  VideoRubricPair::DeleteAll();
  EXPECT_EQ(Rows("VideoRubricPair"), 0);
}

// A category's links read in stretches of any size are the ones a single read returns, in its
// order: those without an Order first, equal Orders kept apart.
TEST_F(VideoRubricPairTest, ACategorysLinksReadInStretchesAreTheWholeRead) {
  store::Database& db = store->database();
  const int links[][3] = {{5, 1, 2}, {6, 1, 0}, {7, 1, 2}, {8, 2, 1}, {9, 1, 2}, {10, 1, 1}, {11, 1, -1}};
  for (const auto& [video, rubric, order] : links) db.Execute("INSERT INTO \"VideoRubricPair\" VALUES (?, ?, ?)", video, rubric, order);
  db.Execute("INSERT INTO \"VideoRubricPair\" VALUES (12, 1, NULL)");
  db.Execute("INSERT INTO \"VideoRubricPair\" VALUES (13, 1, NULL)");
  const std::vector<VideoRubricPair> whole = VideoRubricPair::GetRubricPairs(1);
  ASSERT_EQ(whole.size(), 8u);
  for (const int count : {1, 2, 3, 100}) {
    SCOPED_TRACE("stretches of " + std::to_string(count));
    VideoRubricPair::RubricPairsCursor cursor;
    std::vector<std::int32_t> read;
    for (std::vector<VideoRubricPair> stretch; !(stretch = VideoRubricPair::GetRubricPairs(1, cursor, count)).empty();) {
      EXPECT_LE(stretch.size(), static_cast<std::size_t>(count));
      for (const VideoRubricPair& pair : stretch) read.push_back(pair.VideoId);
    }
    EXPECT_EQ(read, (std::vector<std::int32_t>{12, 13, 11, 6, 10, 5, 7, 9}));
  }
}

// The clean-ups in stretches of any size delete exactly what the whole-table statements delete:
// links whose video or category is gone (a video's links may straddle a stretch's end), then
// videos left without a link.
TEST_F(VideoRubricPairTest, StretchedCleanUpsDeleteWhatTheWholeStatementsDelete) {
  store::Database& db = store->database();
  const auto fill = [&] {
    db.Execute("DELETE FROM \"Video\"");
    db.Execute("DELETE FROM \"VideoRubricPair\"");
    db.Execute("DELETE FROM \"Rubric\"");
    for (const int rubric : {1, 2, 3}) db.Execute("INSERT INTO \"Rubric\" VALUES (?, 'r', '2024-01-01 00:00:00', 0)", rubric);
    // Videos -5, 1..12 and 20; 13 and 14 only have links; 20 has none; 7's links all name gone
    // categories; 3 has links to all three categories and to a gone one.
    for (const int video : {-5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20}) {
      db.Execute("INSERT INTO \"Video\" VALUES (?, 't', '2024-01-01 00:00:00', 'v', 'i')", video);
    }
    const int links[][2] = {{-5, 1}, {1, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}, {3, 9}, {4, 1}, {5, 3}, {6, 2}, {7, 8},
                            {7, 9}, {8, 1}, {9, 1}, {10, 2}, {11, 3}, {12, 1}, {13, 1}, {14, 2}};
    for (const auto& [video, rubric] : links) db.Execute("INSERT INTO \"VideoRubricPair\" VALUES (?, ?, 0)", video, rubric);
  };
  const auto contents = [&] {
    return std::make_pair(db.QueryColumn<std::int64_t>("SELECT \"Id\" FROM \"Video\" ORDER BY \"Id\""),
                          db.QueryColumn<std::string>("SELECT \"VideoId\" || '-' || \"RubricId\" FROM \"VideoRubricPair\" "
                                                      "ORDER BY \"VideoId\", \"RubricId\""));
  };
  fill();
  VideoRubricPair::DeletePairsWithoutVideoOrRubric();
  VideoRubricPair::DeleteVideosWithoutRubric();
  const auto expected = contents();
  ASSERT_EQ(expected.first.size(), 12u);  // 7 and 20 go

  for (const int count : {1, 2, 3, 5, 1024}) {
    SCOPED_TRACE("stretches of " + std::to_string(count));
    fill();
    for (std::optional<std::int64_t> after = std::numeric_limits<std::int64_t>::min(); after;) {
      after = VideoRubricPair::DeletePairsWithoutVideoOrRubric(*after, count);
    }
    for (std::optional<std::int64_t> after = std::numeric_limits<std::int64_t>::min(); after;) {
      after = VideoRubricPair::DeleteVideosWithoutRubric(*after, count);
    }
    EXPECT_EQ(contents(), expected);
  }
}

}  // namespace
}  // namespace vitrina
