#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/FuzzTarget.h"
#include "platform/store/DurableFile.h"

namespace vitrina::fuzz {
namespace {

namespace fs = std::filesystem;

// Every input a fuzz run found and that was then fixed stays under fuzz/regressions/TARGET/; the
// suite runs each through its target's check, as the fuzzer did.
TEST(FuzzRegressionsTest, EveryKeptInputHoldsInItsTarget) {
  const fs::path root = fs::path(VITRINA_SOURCE_DIR) / "fuzz" / "regressions";
  int replayed = 0;
  for (const FuzzTarget& target : FuzzTarget::All()) {
    const fs::path folder = root / target.name;
    if (!fs::is_directory(folder)) continue;
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      const store::DurableFile::ReadResult read = store::DurableFile::Read(input);
      ASSERT_EQ(read.status, store::DurableFile::ReadResult::Status::Read) << input;
      EXPECT_EQ(target.check(read.contents), "") << input;
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no kept input under " << root;
}

// Every folder under fuzz/regressions names a target, so that no kept input goes unreplayed.
TEST(FuzzRegressionsTest, EveryFolderOfKeptInputsNamesATarget) {
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VITRINA_SOURCE_DIR) / "fuzz" / "regressions")) {
    const std::string name = entry.path().filename().string();
    const auto& targets = FuzzTarget::All();
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const FuzzTarget& t) { return t.name == name; })) << name;
  }
}

}  // namespace
}  // namespace vitrina::fuzz
