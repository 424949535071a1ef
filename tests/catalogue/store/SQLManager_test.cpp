#include "catalogue/store/SQLManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "catalogue/bootstrap/BBDD.h"
#include "catalogue/store/Rubric.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DatabaseError.h"
#include "support/CatalogueStore.h"
#include "support/FileContents.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

using namespace date;

const store::DateTime kDay = store::DateTime{sys_days{2024_y / March / 5}};

// One start of the app on the data folder `folder`: stored settings and the store's element,
// brought up without its start step, which would begin a refresh and so open the store.
void Start(engine::Runtime& runtime, const std::filesystem::path& folder) {
  testing::UseStoredSettings(runtime, folder);
  runtime.screen().Build([&runtime] { testing::AddCatalogueStore(runtime.screen()); });
}

TEST(SQLManagerTest, TheCatalogueFileIsMadeOnFirstUseAndKeptAcrossStarts) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / SQLManager::kFileName;
  {
    engine::Runtime runtime;
    Start(runtime, dir.path());
    EXPECT_FALSE(std::filesystem::exists(file));
    Rubric(7, "kept", 1, kDay).Save();
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  engine::Runtime runtime;
  Start(runtime, dir.path());
  EXPECT_EQ(Rubric::GetAll(), std::vector<Rubric>{Rubric(7, "kept", 1, kDay)});
}

TEST(SQLManagerTest, ADamagedCatalogueIsKeptAsideAndTheStoreStartsFromTheImage) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / SQLManager::kFileName;
  testing::WriteFile(file, "SQLite format 3 but not really");
  engine::Runtime runtime;
  Start(runtime, dir.path());
  engine::LogCapture log;
  EXPECT_TRUE(Rubric::GetAll().empty());
  Rubric(1, "after", 0, kDay).Save();

  const std::filesystem::path aside = dir / "catalogue.db.damaged-1";
  EXPECT_EQ(testing::ReadFile(aside), "SQLite format 3 but not really");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(log.Contains(file.string() + " is damaged")) << log.lines()[0].text;
  EXPECT_TRUE(log.Contains(aside.string())) << log.lines()[0].text;
}

// The full check runs only after an unclean end (the marker left behind), and a damage met
// during a run has the next start check the file.
TEST(SQLManagerTest, TheFileIsCheckedOnlyAfterAnUncleanEndOrADamageMetInARun) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / SQLManager::kFileName;
  const std::filesystem::path marker = dir / SQLManager::kInUseMarker;
  const std::filesystem::path aside = dir / "catalogue.db.damaged-1";
  {
    engine::Runtime runtime;
    Start(runtime, dir.path());
    for (int i = 0; i < 400; ++i) Rubric(i, std::string(200, 'r'), i, kDay).Save();
    EXPECT_TRUE(std::filesystem::exists(marker));
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  // The last pages, where the rows are, become garbage; the schema on the first page stays sound.
  std::string bytes = testing::ReadFile(file);
  ASSERT_GT(bytes.size(), 8 * 4096u);
  bytes.replace(bytes.size() - 3 * 4096, 3 * 4096, std::string(3 * 4096, '\x5a'));
  testing::WriteFile(file, bytes);

  engine::LogCapture log;
  {
    engine::Runtime runtime;
    Start(runtime, dir.path());
    EXPECT_THROW(Rubric::GetAll(), store::DatabaseError);  // opened without the check, then met the damage
    EXPECT_FALSE(std::filesystem::exists(aside));
  }
  EXPECT_TRUE(std::filesystem::exists(marker));
  {
    engine::Runtime runtime;
    Start(runtime, dir.path());
    EXPECT_TRUE(Rubric::GetAll().empty());
  }
  EXPECT_TRUE(std::filesystem::exists(aside));
  EXPECT_TRUE(log.Contains(file.string() + " is damaged (quick check")) << log.Texts().front();
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SQLManagerTest, WithoutADataFolderTheStoreCannotOpen) {
  testing::TempDir dir;
  engine::Runtime runtime;
  Start(runtime, dir.path());
  runtime.SetService<os::DataFolder>(nullptr);
  EXPECT_THROW(Rubric::GetAll(), std::runtime_error);
  EXPECT_FALSE(BBDD::Instance()->isOpen());
}

}  // namespace
}  // namespace vitrina
