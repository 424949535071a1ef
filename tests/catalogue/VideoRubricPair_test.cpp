/*
 * Checks on a real table that the video and rubric ids together identify a link, while the order
 * is only a value it carries. Saving the same two ids again replaces the row, and the deletes are
 * tried from the narrowest to the widest.
 */
#include "catalogue/VideoRubricPair.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/CatalogueStore.h"

namespace vitrina {
namespace {

class VideoRubricPairTest : public testing::CatalogueTest {};

TEST_F(VideoRubricPairTest, SavingAnExistingLinkKeepsOneRowWithTheNewOrder) {
  VideoRubricPair(10, 1, 0).Save();
  VideoRubricPair::SaveAll({VideoRubricPair(10, 1, 7), VideoRubricPair(10, 2, 3)});
  EXPECT_EQ(Rows("VideoRubricPair"), 2);
  // The second save of 10 and 1 has replaced order 0 by 7.
  EXPECT_EQ(VideoRubricPair::GetRubricPairs(1), std::vector<VideoRubricPair>{VideoRubricPair(10, 1, 7)});
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(10).size(), 2u);
}

TEST_F(VideoRubricPairTest, DeletesNameBothIdsOrTheCategory) {
  VideoRubricPair::SaveAll({VideoRubricPair(10, 1, 0), VideoRubricPair(10, 2, 0), VideoRubricPair(11, 1, 1),
                            VideoRubricPair(11, 2, 1)});
  // Order plays no part in the delete of a link.
  VideoRubricPair::DeleteAll(std::vector<VideoRubricPair>{VideoRubricPair(10, 2, 99), VideoRubricPair(12, 1, 0)});
  // Order 99 did not keep the stored (10, 2, 0) from being deleted, and (12, 1), which was not
  // stored, removed nothing.
  EXPECT_EQ(VideoRubricPair::GetAll(),
            (std::vector<VideoRubricPair>{VideoRubricPair(10, 1, 0), VideoRubricPair(11, 1, 1), VideoRubricPair(11, 2, 1)}));

  VideoRubricPair::DeleteAllWithRubric(1);
  EXPECT_EQ(VideoRubricPair::GetAll(), std::vector<VideoRubricPair>{VideoRubricPair(11, 2, 1)});
  VideoRubricPair::DeleteAll();
  EXPECT_EQ(Rows("VideoRubricPair"), 0);
}

}  // namespace
}  // namespace vitrina
