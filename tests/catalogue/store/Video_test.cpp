/*
 * Checks how videos are saved, read, listed by category and deleted together with their links to
 * categories. Each test runs on the fixture's store and builds its rows through MakeVideo. List
 * results are reduced to their ids, and row counts show what a call left behind in the video and
 * link tables. The last test takes the store down to see which reads still work.
 */
#include "catalogue/store/Video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "catalogue/bootstrap/BBDD.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/VideoRubricPair.h"
#include "platform/engine/Runtime.h"
#include "support/CatalogueStore.h"

namespace vitrina {
namespace {

using namespace date;

const store::DateTime kDay = store::DateTime{sys_days{2024_y / March / 5}};

// Pairs is set even when the list is empty, which SaveAll accepts; a video whose Pairs is unset
// makes it throw.
Video MakeVideo(std::int32_t id, std::vector<VideoRubricPair> pairs) {
  Video video(id, "video " + std::to_string(id), kDay, "https://media.example/" + std::to_string(id) + ".m3u8",
              "https://img.example/" + std::to_string(id) + ".jpg");
  video.Pairs = std::move(pairs);
  return video;
}

std::vector<std::int32_t> Ids(const std::vector<Video>& videos) {
  std::vector<std::int32_t> ids;
  for (const Video& v : videos) ids.push_back(v.Id);
  return ids;
}

class VideoTest : public testing::CatalogueTest {};

TEST_F(VideoTest, SaveWritesTheVideoAndItsLinksAndGetReadsItBackWithoutThem) {
  const Video saved = MakeVideo(10, {VideoRubricPair(10, 1, 4), VideoRubricPair(10, 2, 0)});
  saved.Save();
  std::optional<Video> read = Video::Get(10);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->Pairs);
  Video expected = saved;
  // The video read back has no Pairs, so the expected copy must drop its own before the two are
  // compared.
  expected.Pairs.reset();
  EXPECT_EQ(*read, expected);

  read->FillRubrics();
  EXPECT_EQ(read->Pairs, saved.Pairs);
  EXPECT_FALSE(Video::Get(11));

  // A single Save accepts a video without Pairs and adds no link, so the link count stays at 2.
  Video(12, "no links", kDay, "v", "i").Save();
  EXPECT_EQ(Rows("Video"), 2);
  EXPECT_EQ(Rows("VideoRubricPair"), 2);
}

TEST_F(VideoTest, ACategorysVideosComeInAscendingLinkOrder) {
  Video::SaveAll({MakeVideo(30, {VideoRubricPair(30, 1, 2)}), MakeVideo(10, {VideoRubricPair(10, 1, 0)}),
                  MakeVideo(20, {VideoRubricPair(20, 1, 1), VideoRubricPair(20, 2, 0)})});
  EXPECT_EQ(Ids(Video::GetAllFromRubricOrdered(1)), (std::vector<std::int32_t>{10, 20, 30}));

  // Linking a video to the same category again replaces its link, so it is listed once.
  Video::SaveAll({MakeVideo(10, {VideoRubricPair(10, 1, 5)})});
  // Video 10 moved from order 0 to 5, behind 20 with order 1 and 30 with order 2.
  EXPECT_EQ(Ids(Video::GetAllFromRubricOrdered(1)), (std::vector<std::int32_t>{20, 30, 10}));

  // The plain read promises no order here, so the ids are sorted before the comparison.
  std::vector<std::int32_t> unordered = Ids(Video::GetAllFromRubric(1));
  std::sort(unordered.begin(), unordered.end());
  EXPECT_EQ(unordered, (std::vector<std::int32_t>{10, 20, 30}));
  EXPECT_EQ(Ids(Video::GetAllFromRubricOrdered(2)), std::vector<std::int32_t>{20});
  EXPECT_TRUE(Video::GetAllFromRubric(3).empty());
}

// The videos go in before the links, and nothing is rolled back: all three videos stay, video 1's
// link is stored, and video 3's link, listed after the failing video 2, is not.
TEST_F(VideoTest, SaveAllWithoutPairsFailsAfterEveryVideoIsWritten) {
  std::vector<Video> songs = {MakeVideo(1, {VideoRubricPair(1, 7, 0)}), MakeVideo(2, {}), MakeVideo(3, {VideoRubricPair(3, 7, 2)})};
  songs[1].Pairs.reset();
  EXPECT_THROW(Video::SaveAll(songs), std::invalid_argument);
  EXPECT_EQ(Rows("Video"), 3);
  EXPECT_EQ(VideoRubricPair::GetAll(), std::vector<VideoRubricPair>{VideoRubricPair(1, 7, 0)});
}

TEST_F(VideoTest, DeletesByIdLeaveLinksUntilTheCleanUp) {
  // Category 7 must be stored, or the clean-up below would delete its links too.
  Rubric(7, "seven", 0, kDay).Save();
  Video::SaveAll({MakeVideo(1, {VideoRubricPair(1, 7, 0)}), MakeVideo(2, {VideoRubricPair(2, 7, 1)}),
                  MakeVideo(3, {VideoRubricPair(3, 7, 2), VideoRubricPair(3, 8, 0)}), MakeVideo(4, {VideoRubricPair(4, 7, 3)})});

  Video::Delete(1);
  EXPECT_FALSE(Video::Get(1));
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(1).size(), 1u);

  // Links of the deleted video, and the link to category 8 that is not stored, go in the clean-up.
  VideoRubricPair::DeletePairsWithoutVideoOrRubric();
  EXPECT_EQ(VideoRubricPair::GetAll(),
            (std::vector<VideoRubricPair>{VideoRubricPair(2, 7, 1), VideoRubricPair(3, 7, 2), VideoRubricPair(4, 7, 3)}));

  // Unlike Delete(1), deleting by list also removes the links of 2 and 3; the unknown id 99 is
  // ignored.
  Video::DeleteAll(std::vector<std::int32_t>{2, 3, 99});
  EXPECT_EQ(Ids(Video::GetAll()), std::vector<std::int32_t>{4});
  EXPECT_EQ(VideoRubricPair::GetAll(), std::vector<VideoRubricPair>{VideoRubricPair(4, 7, 3)});
  // An empty list deletes nothing, whereas the call without arguments empties the video table and
  // leaves video 4's link.
  Video::DeleteAll(std::vector<std::int32_t>{});
  EXPECT_EQ(Rows("Video"), 1);

  Video::DeleteAll();
  EXPECT_EQ(Rows("Video"), 0);
  EXPECT_EQ(Rows("VideoRubricPair"), 1);
}

TEST_F(VideoTest, GetListReadsTheListedVideosAndAnEmptyListNeedsNoStore) {
  Video::SaveAll({MakeVideo(1, {}), MakeVideo(2, {}), MakeVideo(3, {})});
  std::vector<std::int32_t> ids = Ids(Video::GetList({3, 1, 9}));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3}));

  // Without any store, only a list that needs a query fails.
  runtime.screen().Destroy(store->element());
  runtime.Step();
  // The two reads below prove something only when no instance is left, so the test stops here
  // otherwise.
  ASSERT_EQ(BBDD::Instance(), nullptr);
  EXPECT_TRUE(Video::GetList({}).empty());
  EXPECT_THROW(Video::GetList({1}), std::runtime_error);
}

}  // namespace
}  // namespace vitrina
