#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RefreshFixture.h"
#include "platform/store/DatabaseError.h"

namespace vitrina {
namespace {

using testing::RefreshTest;

// A catalogue synced and cleanly closed (no in-use marker, so the next opening runs no check),
// then one page of its file overwritten: the root page of the links' table, which the opening
// does not read.
class DamageFoundTest : public RefreshTest {
 protected:
  DamageFoundTest() {
    host.SetCatalogue(SmallCatalogue());
    Launch();
    synced = Dump();
    const int page = Store().database().ExecuteScalar<int>(
        "SELECT rootpage FROM sqlite_master WHERE name = 'VideoRubricPair'").value_or(0);
    const int page_size = Store().database().ExecuteScalar<int>("PRAGMA page_size").value_or(0);
    runtime.reset();
    EXPECT_FALSE(std::filesystem::exists(dir / SQLManager::kInUseMarker));
    std::fstream file(dir / SQLManager::kFileName, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(page - 1) * page_size);
    file << std::string(static_cast<std::size_t>(page_size), '\x5a');
  }

  // A list read as the video list makes it, which logs and shows nothing on a failure.
  bool ListReadFails() {
    try {
      VideoIds(59281);
      return false;
    } catch (const store::DatabaseError&) {
      return true;
    }
  }

  void ExpectSyncedAndSetAside() {
    EXPECT_EQ(Dump(), synced);
    EXPECT_FALSE(Store().damaged());
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(SQLManager::kFileName) + ".damaged-1")));
    EXPECT_TRUE(log.Contains("is damaged (a read or a write met damage); kept it as", engine::LogLevel::Error));
  }

  std::vector<std::string> synced;
};

// Damage met by a read while the start-up refresh runs (which itself finds nothing changed and
// reads nothing of the damaged page): the refresh starts over on a new file, fetches everything,
// and its one announcement is a success, with the cover up until then.
TEST_F(DamageFoundTest, DamageAListReadMeetsDuringTheRefreshMakesItFetchTheCatalogueIntoANewFile) {
  NewRuntime();
  LoadScreen();
  ASSERT_TRUE(API::fetching);
  EXPECT_TRUE(ListReadFails());
  EXPECT_TRUE(Store().damaged());
  WaitForRefresh();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(cover->activeSelf());
  ExpectSyncedAndSetAside();
  EXPECT_EQ(host.RequestCount(kContentPath), 6) << "three categories fetched twice: the first sync, then again";
  // A clean end leaves no marker: the damage went with the file set aside.
  runtime.reset();
  EXPECT_FALSE(std::filesystem::exists(dir / SQLManager::kInUseMarker));
}

// Damage met after the refresh ended: the store's bootstrap starts a refresh behind its cover,
// which sets the file aside and fetches the catalogue again; the lists reload from it.
TEST_F(DamageFoundTest, DamageAReadMeetsAfterTheRefreshStartsAnotherThatFetchesTheCatalogueAgain) {
  Launch();
  ASSERT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(ListReadFails());
  runtime->Step();
  EXPECT_TRUE(API::fetching);
  EXPECT_TRUE(cover->activeSelf());
  WaitForRefresh();
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
  EXPECT_EQ(reloads, 2);
  EXPECT_FALSE(cover->activeSelf());
  ExpectSyncedAndSetAside();
  StepFor(std::chrono::milliseconds(100));
  EXPECT_EQ(outcomes.size(), 2u) << "no refresh more once the damage is gone";
}

// Damage met by the refresh's own writes (a changed category's links): the refresh fails there,
// is rolled back, and starts over on a new file; its one announcement is the success.
TEST_F(DamageFoundTest, DamageTheRefreshsOwnWriteMeetsMakesItStartOverOnANewFile) {
  host.EditCatalogue([](contenthost::Catalogue& c) { c.BumpCategoryDate("59281"); });
  Launch();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains("the refresh starts over on a new file", engine::LogLevel::Error));
  synced = Dump();
  EXPECT_EQ(VideoIds(59281), (std::vector<std::int32_t>{1001, 1002, 1003}));
  EXPECT_FALSE(Store().damaged());
  EXPECT_TRUE(std::filesystem::exists(dir / (std::string(SQLManager::kFileName) + ".damaged-1")));
}

}  // namespace
}  // namespace vitrina
