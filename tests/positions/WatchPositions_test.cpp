/*
 * Checks the store of watched positions through its file: most tests save with one store, then
 * open a second on the same path and compare what it reads. Without a main-thread queue the store
 * writes during the save itself; with one, a writer thread does it and reports back through the
 * runtime's steps. The cases cover order and capacity, the range in which a video is resumed,
 * damaged and unreadable files, and entries removed with their videos. The last two follow the
 * writer thread through a burst of saves, the store's destruction and a failing write.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "positions/WatchPositions.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

using Entry = WatchPositions::Entry;

// Each test gets its own temporary folder, and no file exists in it until a store saves or the
// test writes one.
class WatchPositionsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / WatchPositions::kFileName; }
  // A store on the calling thread, as a later start of the app reads the file.
  std::unique_ptr<WatchPositions> Reopen() const { return std::make_unique<WatchPositions>(File(), nullptr); }

  testing::TempDir dir;
};

TEST_F(WatchPositionsTest, SavesAreKeptMostRecentFirstAcrossStartsAndTheOldestGoBeyondTheCapacity) {
  auto positions = Reopen();
  EXPECT_TRUE(positions->Save(7, 12000, 20000));
  EXPECT_TRUE(positions->Save(8, 3000, 60000));
  EXPECT_TRUE(positions->Save(7, 15000, 20000));  // saved again: the newest, once
  EXPECT_TRUE(positions->Save(9, 90000, 80000));  // past the end reads as the end
  EXPECT_TRUE(positions->Save(0, 1000, 2000));

  // Never kept: a live channel, a video with no duration, a position before the start.
  EXPECT_FALSE(positions->Save(-3, 5000, 20000));
  EXPECT_FALSE(positions->Save(10, 5000, 0));
  EXPECT_FALSE(positions->Save(11, -1, 20000));

  // Id 7 was saved first and again third, so it stands above 8, in one entry with its newer
  // position. 90000 of 80000 is kept as 80000, and id 0 is a valid video.
  const std::vector<Entry> expected = {{0, 1000, 2000}, {9, 80000, 80000}, {7, 15000, 20000}, {8, 3000, 60000}};
  EXPECT_EQ(positions->entries(), expected);
  EXPECT_EQ(Reopen()->entries(), expected) << "every save is in the file at once";

  // A full file, as many starts leave it: the next save drops the oldest.
  std::string full = "{\"videos\":[";
  // Ids 599 down to 100 make 500 entries, newest first, so 100 is the oldest. The last comma is
  // then overwritten by the bracket that closes the list.
  for (int id = 599; id >= 100; --id) full += "{\"id\":" + std::to_string(id) + ",\"position\":1000,\"duration\":2000},";
  full.back() = ']';
  testing::WriteFile(File(), full + "}");
  positions = Reopen();
  ASSERT_EQ(positions->entries().size(), WatchPositions::kCapacity);
  // Id 7 is not among those in the file, so this adds an entry rather than moving one, and pushes
  // out 100; 101 becomes the last.
  positions->Save(7, 15000, 20000);
  positions = Reopen();
  ASSERT_EQ(positions->entries().size(), WatchPositions::kCapacity);
  EXPECT_EQ(positions->entries().front(), (Entry{7, 15000, 20000}));
  EXPECT_EQ(positions->entries().back().videoId, 101);
  EXPECT_FALSE(positions->Find(100)) << "the oldest went";
}

// Both limits belong to the range: 5000 and 95000 of 100000 are resumed, 4999 and 95001 are not. 1
// of 20 is exactly 5 %, which a rounded fraction could miss.
TEST_F(WatchPositionsTest, OnlyAVideoLeftBetweenFiveAndNinetyFivePerCentStartsWhereItWasLeft) {
  auto positions = Reopen();
  const struct {
    int position;
    int duration;
    bool inProgress;
  } cases[] = {
      {0, 100000, false},     {4999, 100000, false}, {5000, 100000, true},  {50000, 100000, true},
      {95000, 100000, true},  {95001, 100000, false}, {100000, 100000, false}, {1, 20, true},
  };
  int id = 1;
  for (const auto& c : cases) {
    positions->Save(id, c.position, c.duration);
    EXPECT_EQ(WatchPositions::InProgress(*positions->Find(id)), c.inProgress) << c.position << " of " << c.duration;
    EXPECT_EQ(positions->StartPosition(id), c.inProgress ? c.position : 0) << c.position << " of " << c.duration;
    ++id;
  }
  EXPECT_EQ(positions->StartPosition(999), 0) << "a video never watched starts at 0";

  // Ids follow the order of the table, so the cases in progress are 3, 4, 5 and 8, listed here
  // from the last saved.
  std::vector<int> in_progress;
  for (const Entry& e : positions->InProgressEntries()) in_progress.push_back(e.videoId);
  EXPECT_EQ(in_progress, (std::vector<int>{8, 5, 4, 3})) << "most recent first";
}

// One bad entry condemns the whole file: in the repeated id case the first entry is valid, yet the
// store starts empty. 99999999999 does not fit a 32-bit integer.
TEST_F(WatchPositionsTest, ADamagedFileIsSetAsideLoggedAndTheStoreStartsAnew) {
  const char* damaged[] = {
      "{\"videos\":[{\"id\":1,\"posit",                                      // cut short by a crash
      "[1,2,3]",                                                            // not an object
      "{\"items\":[]}",                                                     // no list of videos
      "{\"videos\":[{\"id\":1,\"position\":\"5\",\"duration\":9}]}",           // a wrong type
      "{\"videos\":[{\"id\":1,\"position\":10,\"duration\":9}]}",             // past its duration
      "{\"videos\":[{\"id\":1,\"position\":1,\"duration\":0}]}",              // no duration
      "{\"videos\":[{\"id\":-1,\"position\":1,\"duration\":9}]}",             // a live channel
      "{\"videos\":[{\"id\":1,\"position\":1,\"duration\":9},{\"id\":1,\"position\":2,\"duration\":9}]}",
      "{\"videos\":[{\"id\":1,\"position\":1,\"duration\":99999999999}]}",    // out of range
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    testing::WriteFile(File(), text);
    // The capture must exist before the store is opened, because the damage is logged while the
    // file is read.
    engine::LogCapture log;
    auto positions = Reopen();
    EXPECT_TRUE(positions->entries().empty());
    EXPECT_TRUE(positions->readError().empty()) << "damage is not a read failure";
    const std::filesystem::path aside = File().string() + ".damaged-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(testing::ReadFile(aside), text) << "kept as it was";
    EXPECT_TRUE(log.Contains("the watched positions file " + File().string() + " is damaged", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("kept as " + aside.string()));
    EXPECT_FALSE(std::filesystem::exists(File()));

    positions->Save(4, 5000, 10000);
    EXPECT_EQ(Reopen()->entries(), (std::vector<Entry>{{4, 5000, 10000}})) << "started anew";
    // Both files go, so the next case starts clean and its damaged copy is again numbered 1.
    std::filesystem::remove(aside);
    std::filesystem::remove(File());
  }
}

TEST_F(WatchPositionsTest, AFileThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
  std::filesystem::create_directory(File());  // opens, but reading it fails
  // The entry inside keeps the directory from being empty, so an attempt to remove it or put a
  // file in its place would fail or show up below.
  testing::WriteFile(File() / "inside", "x");
  engine::LogCapture log;
  auto positions = Reopen();
  EXPECT_FALSE(positions->readError().empty());
  EXPECT_TRUE(log.Contains("the watched positions are not kept in this run", engine::LogLevel::Error));
  EXPECT_TRUE(positions->Save(1, 5000, 10000)) << "remembered for this run";
  EXPECT_EQ(positions->StartPosition(1), 5000);
  EXPECT_FALSE(positions->Flush());
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_EQ(testing::ReadFile(File() / "inside"), "x");
}

TEST_F(WatchPositionsTest, VideosThatLeftTheCatalogueLoseTheirEntries) {
  auto positions = Reopen();
  for (int id : {1, 2, 3, 4}) positions->Save(id, 5000, 10000);
  int changes = 0;
  positions->changed.Subscribe([&changes] { ++changes; });
  // The function answers whether an id is still in the catalogue: the odd ids 1 and 3 go. The
  // subscription came after the saves, so it counts one change for the whole removal, not one per
  // entry.
  EXPECT_EQ(positions->RemoveMissing([](std::int32_t id) { return id % 2 == 0; }), 2u);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(positions->RemoveMissing([](std::int32_t) { return true; }), 0u);
  EXPECT_EQ(changes, 1) << "nothing removed, nothing changed";
  EXPECT_EQ(Reopen()->entries(), (std::vector<Entry>{{4, 5000, 10000}, {2, 5000, 10000}}));
}

// Waits until `done` holds or about ten seconds pass, running the UI thread's completions.
template <typename Done>
bool AwaitOnUiThread(engine::Runtime& runtime, Done done) {
  // 2000 rounds of 5 ms are the ten seconds. The condition is evaluated again on return, so it
  // must bear being called repeatedly.
  for (int i = 0; i < 2000 && !done(); ++i) {
    runtime.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

TEST_F(WatchPositionsTest, TheWriterThreadEndsWithTheNewestContentsAndTheStoreFlushesWhatIsLeftAsItGoes) {
  engine::Runtime runtime;
  auto positions = std::make_unique<WatchPositions>(File(), &runtime.mainThread());
  // The last three saves are i = 198, 199 and 200, leaving id 2 at 20000, id 1 at 19900 and id 0
  // at 19800, in that order.
  for (int i = 0; i <= 200; ++i) positions->Save(i % 3, 100 * i, 20000);
  const std::vector<Entry> newest = positions->entries();
  // The file is reopened while the writer may be busy. A half-written file would be set aside as
  // damaged, so this relies on each write appearing whole.
  EXPECT_TRUE(AwaitOnUiThread(runtime, [&] { return Reopen()->entries() == newest; }))
      << "a burst of saves ends with its last contents in the file";

  // Gone before its write ran: the store's destructor writes on this thread, and no older write
  // lands after it.
  for (int i = 0; i < 50; ++i) positions->Save(5, 1000 + i, 20000);
  // No step runs between the saves and this, so nothing depends on the UI thread's queue. The last
  // save is 1000 + 49 = 1049, about 5.2 % of 20000 and so just high enough to be returned as a
  // start position.
  positions.reset();
  EXPECT_EQ(Reopen()->StartPosition(5), 1049);
}

TEST_F(WatchPositionsTest, AWriteThatFailsOnTheWriterThreadIsLoggedOnTheUiThread) {
  engine::Runtime runtime;
  engine::LogCapture log;
  // The folder "missing" is not created, so the write cannot succeed. Declared after the runtime,
  // the store is destroyed first, while the main-thread queue it points to still exists.
  WatchPositions positions(dir / "missing" / WatchPositions::kFileName, &runtime.mainThread());
  positions.Save(1, 5000, 10000);
  EXPECT_TRUE(AwaitOnUiThread(runtime, [&] { return log.Contains("cannot keep the watched positions", engine::LogLevel::Error); }));
  EXPECT_EQ(positions.StartPosition(1), 5000) << "still remembered for this run";
}

}  // namespace
}  // namespace vitrina
