#include "catalogue/BBDD.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "account/PlayerData.h"
#include "catalogue/Rubric.h"
#include "catalogue/SQLManager.h"
#include "platform/engine/Runtime.h"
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

// Each case runs in a runtime of its own, after the previous one has gone: a new runtime's
// bootstrap object takes ownership, since the store of the old one is forgotten with it.
TEST(BBDDVersionTest, TheVersionStepStampsTheCurrentVersionWithoutTouchingTheCatalogue) {
  for (const std::optional<int> stored : std::vector<std::optional<int>>{std::nullopt, 0, 1}) {
    SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
    testing::TempDir folder;
    engine::Runtime runtime;
    testing::UseStoredSettings(runtime, folder.path());
    if (stored) PlayerData::SetDatabaseVersion(*stored);

    // Build brings the store up (its creation step takes ownership and runs the version step)
    // without its start step, which would begin a refresh.
    runtime.screen().Build([&runtime] { testing::AddCatalogueStore(runtime.screen()); });
    SQLManager* manager = BBDD::Instance();
    ASSERT_EQ(manager, runtime.screen().root(0).GetComponent<SQLManager>());
    testing::UseStoredSettings(runtime, folder.path());
    EXPECT_EQ(PlayerData::DatabaseVersion(), BBDD::CURRENTDATABASEVERSION);
    // No transaction, and no connection at all: the catalogue file has not even been made.
    EXPECT_FALSE(manager->isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder / SQLManager::kFileName));

    runtime.screen().root(0).GetComponent<BBDD>()->Init();
    EXPECT_EQ(PlayerData::DatabaseVersion(), 1);
    EXPECT_FALSE(manager->isOpen());
  }
}

}  // namespace
}  // namespace vitrina
