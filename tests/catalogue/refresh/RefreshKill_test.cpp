#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "RefreshFixture.h"
#include "support/FileContents.h"
#include "support/QuietProcess.h"

namespace vitrina {
namespace {

using testing::RefreshTest;

// The process is killed at moments spread over a refresh, its commit included: the store it
// leaves is exactly the catalogue from before the refresh or the one after it, never a mix.
class RefreshKillTest : public RefreshTest {
 protected:
  RefreshKillTest() { host.SetCatalogue(SmallCatalogue()); }

  // Starts the app's executable on the data folder, kills it after `delay`, and waits for it.
  void StartAndKillAfter(std::chrono::microseconds delay) {
    runtime.reset();
    const std::string program = std::string(VITRINA_BINARY_DIR) + "/app/vitrina";
    const std::string folder = dir.path().string();
    testing::QuietProcess app(program, {"--headless", "--data-dir", folder});
    ASSERT_TRUE(app.started());
    std::this_thread::sleep_for(delay);
    ASSERT_TRUE(app.Kill());
  }

  // The stored catalogue as a later start finds it (without starting a refresh).
  std::vector<std::string> StoredAfterKill() {
    runtime.reset();
    runtime.emplace();
    testing::UseStoredSettings(*runtime, dir.path());
    runtime->screen().Build([this] { testing::AddCatalogueStore(runtime->screen()); });
    return Dump();
  }

  void CopyCatalogue(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const char* suffix : {"", "-journal"}) {
      std::filesystem::remove(to.string() + suffix);
      if (std::filesystem::exists(from.string() + suffix)) std::filesystem::copy_file(from.string() + suffix, to.string() + suffix);
    }
  }
};

TEST_F(RefreshKillTest, AKillAtAnyMomentLeavesTheCatalogueFromBeforeOrAfterTheRefresh) {
  testing::WriteFile(dir / "settings.json", R"({"content_host": ")" + host.address() + R"(", "content_api_key": ")" +
                                                std::string(kKey) + R"(", "content_api_secret": ")" + kSecret + R"("})");
  ::chmod((dir / "settings.json").c_str(), 0600);
  Launch();
  runtime.reset();  // a clean end: the file holds everything, and no check is due
  const std::filesystem::path file = dir / SQLManager::kFileName;
  const std::filesystem::path saved = dir / "before.db";
  CopyCatalogue(file, saved);
  host.EditCatalogue([](contenthost::Catalogue& c) {
    c.RemoveCategory("59227");
    for (int i = 0; i < 2000; ++i) c.AddItem("59281", Item(std::to_string(500000 + i)), 0);
    c.BumpCategoryDate("59281");
  });

  const std::vector<std::string> before = StoredAfterKill();
  runtime.reset();
  // How long the executable takes to start and refresh, to spread the kills over.
  const std::string program = std::string(VITRINA_BINARY_DIR) + "/app/vitrina";
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(std::system((program + " --headless --until-refreshed --data-dir " + dir.path().string() + " 2>/dev/null").c_str()), 0);
  const auto refresh = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  const std::vector<std::string> after = StoredAfterKill();
  ASSERT_NE(before, after);

  int before_seen = 0;
  int after_seen = 0;
  const auto kill_and_check = [&](std::chrono::microseconds delay) {
    runtime.reset();
    CopyCatalogue(saved, file);
    std::filesystem::remove(dir / SQLManager::kInUseMarker);
    StartAndKillAfter(delay);
    const std::vector<std::string> stored = StoredAfterKill();
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    EXPECT_TRUE(stored == before || stored == after) << stored.size() << " rows";
    before_seen += stored == before ? 1 : 0;
    after_seen += stored == after ? 1 : 0;
  };
  constexpr int kKills = 12;
  for (int k = 0; k < kKills; ++k) kill_and_check(refresh * k / kKills);
  // A loaded machine may take longer than the timed run did, so the kills that must land after
  // the refresh's end wait longer each time until one does.
  for (int factor = 2; after_seen == 0 && factor <= 64; factor *= 2) kill_and_check(refresh * factor);
  EXPECT_GT(before_seen, 0);
  EXPECT_GT(after_seen, 0);
}

}  // namespace
}  // namespace vitrina
