/*
 * Checks that clearing out watch positions drops those of videos gone from the catalogue, returns
 * how many it dropped, and drops none when the catalogue cannot be read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "browse/ContinueWatching.h"
#include "catalogue/store/Video.h"
#include "platform/engine/Log.h"
#include "positions/WatchPositions.h"
#include "support/CatalogueStore.h"

namespace vitrina {
namespace {

using Entry = WatchPositions::Entry;

class ForgetVideosTest : public testing::CatalogueTest {
 protected:
  WatchPositions positions{dir / WatchPositions::kFileName, nullptr};
};

TEST_F(ForgetVideosTest, OnlyTheVideosStillInTheCatalogueKeepTheirPositions) {
  for (int id : {1, 2, 3}) Video(id, "v" + std::to_string(id), store::MinDateTime(), "url", "img").Save();
  // Saved in descending order, yet the entries are expected in ascending order of id. Id 4 has no
  // video, so it is the one forgotten.
  for (int id : {4, 3, 2, 1}) positions.Save(id, 5000, 10000);
  EXPECT_EQ(ContinueWatching::ForgetVideosOutsideTheCatalogue(positions), 1u);
  EXPECT_EQ(positions.entries(), (std::vector<Entry>{{1, 5000, 10000}, {2, 5000, 10000}, {3, 5000, 10000}}));

  Video::DeleteAll(std::vector<std::int32_t>{1, 3});
  EXPECT_EQ(ContinueWatching::ForgetVideosOutsideTheCatalogue(positions), 2u);
  EXPECT_EQ(positions.entries(), (std::vector<Entry>{{2, 5000, 10000}}));
  // A second object on the same file shows that the removal reached the disk.
  EXPECT_EQ(WatchPositions(positions.file(), nullptr).entries(), positions.entries()) << "written";
}

TEST_F(ForgetVideosTest, ACatalogueThatCannotBeReadForgetsNothing) {
  positions.Save(1, 5000, 10000);
  // A failing query must not pass for an empty catalogue, which would forget every position.
  store->database().Execute("DROP TABLE \"Video\"");
  engine::LogCapture log;
  EXPECT_EQ(ContinueWatching::ForgetVideosOutsideTheCatalogue(positions), 0u);
  EXPECT_EQ(positions.entries().size(), 1u);
  EXPECT_TRUE(log.Contains("cannot be checked against the catalogue", engine::LogLevel::Error));
}

}  // namespace
}  // namespace vitrina
