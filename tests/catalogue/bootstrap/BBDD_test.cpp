#include "catalogue/bootstrap/BBDD.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "account/PlayerData.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/SQLManager.h"
#include "platform/engine/Runtime.h"
#include "platform/store/PreferenceStore.h"
#include "support/CatalogueStore.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

class BBDDTest : public ::testing::Test {
 protected:
  BBDDTest() { testing::UseStoredSettings(runtime, dir.path()); }

  testing::TempDir dir;
  engine::Runtime runtime;
};

TEST_F(BBDDTest, TheFirstBootstrapOwnsTheStoreAndLaterOnesRemoveTheirElement) {
  engine::Element* first = nullptr;
  int builds = 0;
  runtime.screen().Load([&](engine::Screen& screen) {
    engine::Element& store = testing::AddCatalogueStore(screen);
    if (++builds == 1) first = &store;
    testing::AddCatalogueStore(screen).SetName("BBDD copy");
    screen.CreateRoot("page");
  });
  ASSERT_EQ(runtime.screen().rootCount(), 2u);
  EXPECT_EQ(&runtime.screen().root(0), first);
  EXPECT_EQ(BBDD::Instance(), first->GetComponent<SQLManager>());
  EXPECT_TRUE(runtime.screen().SurvivesReload(*first));

  // A reload brings two more bootstrap objects; both remove themselves, the first stays the store.
  runtime.screen().Reload();
  EXPECT_EQ(builds, 2);
  ASSERT_EQ(runtime.screen().rootCount(), 2u);
  EXPECT_EQ(&runtime.screen().root(0), first);
  EXPECT_EQ(runtime.screen().root(1).name(), "page");
  EXPECT_EQ(BBDD::Instance(), first->GetComponent<SQLManager>());
}

TEST_F(BBDDTest, InstanceIsFoundInTheScreenWhenNoneIsRegistered) {
  EXPECT_EQ(BBDD::Instance(), nullptr);
  EXPECT_THROW(Rubric::GetAll(), std::runtime_error);

  SQLManager* manager = nullptr;
  runtime.screen().Load([&](engine::Screen& screen) {
    screen.CreateRoot("page");
    manager = &screen.CreateRoot("holder").CreateChild("store").AddComponent<SQLManager>();
  });
  EXPECT_EQ(BBDD::Instance(), manager);
  EXPECT_TRUE(runtime.screen().SurvivesReload(manager->element()));
  EXPECT_TRUE(Rubric::GetAll().empty());
}

TEST_F(BBDDTest, TheStoreIsForgottenWhenItIsDestroyed) {
  runtime.screen().Load([](engine::Screen& screen) { testing::AddCatalogueStore(screen); });
  SQLManager* first = BBDD::Instance();
  ASSERT_NE(first, nullptr);
  runtime.screen().Destroy(first->element());
  runtime.Step();
  EXPECT_EQ(BBDD::Instance(), nullptr);

  // A bootstrap object that comes later takes ownership again.
  engine::Element& again = testing::AddCatalogueStore(runtime.screen());
  EXPECT_EQ(BBDD::Instance(), again.GetComponent<SQLManager>());
}

// The inode of `file`, 0 when it does not exist. A durable write replaces the file by a new one
// made beside it, so the inode changes at each write.
ino_t FileIdentity(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Each case runs in a runtime of its own, after the previous one has gone: a new runtime's
// bootstrap object takes ownership, since the store of the old one is forgotten with it.
// The version setting is written, with a sync, only when it changes.
TEST(BBDDVersionTest, TheVersionStepStampsTheCurrentVersionWithoutTouchingTheCatalogue) {
  struct Case {
    std::optional<int> stored;
    bool written;  // by the first version step
  };
  for (const Case c : std::vector<Case>{{std::nullopt, true}, {0, true}, {1, false}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    testing::TempDir folder;
    engine::Runtime runtime;
    testing::UseStoredSettings(runtime, folder.path());
    if (c.stored) PlayerData::SetDatabaseVersion(*c.stored);
    const std::filesystem::path settings = runtime.Service<store::PreferenceStore>()->file();
    const ino_t before = FileIdentity(settings);

    // Build brings the store up (its creation step takes ownership and runs the version step)
    // without its start step, which would begin a refresh.
    runtime.screen().Build([&runtime] { testing::AddCatalogueStore(runtime.screen()); });
    SQLManager* manager = BBDD::Instance();
    ASSERT_EQ(manager, runtime.screen().root(0).GetComponent<SQLManager>());
    const ino_t stamped = FileIdentity(settings);
    EXPECT_EQ(stamped != before, c.written);
    testing::UseStoredSettings(runtime, folder.path());
    EXPECT_EQ(PlayerData::DatabaseVersion(), BBDD::CURRENTDATABASEVERSION);
    // No transaction, and no connection at all: the catalogue file has not even been made.
    EXPECT_FALSE(manager->isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder / SQLManager::kFileName));

    runtime.screen().root(0).GetComponent<BBDD>()->Init();
    EXPECT_EQ(PlayerData::DatabaseVersion(), 1);
    EXPECT_EQ(FileIdentity(settings), stamped);
    EXPECT_FALSE(manager->isOpen());
  }
}

}  // namespace
}  // namespace vitrina
