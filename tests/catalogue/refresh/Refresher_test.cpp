#include "catalogue/refresh/Refresher.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "account/PlayerData.h"
#include "catalogue/refresh/API.h"
#include "platform/engine/Runtime.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

// The refresh's flag, switch and event are the current runtime's: what one runtime sets or
// subscribes goes with it, even when it ran no refresh, and without a runtime the face reads as a
// new runtime would and refuses changes.
TEST(RefresherTest, TheRefreshStateBelongsToTheRuntime) {
  testing::TempDir dir;
  std::vector<int> calls;
  const int first = 0;
  const int second = 0;
  {
    engine::Runtime runtime;
    testing::UseStoredSettings(runtime, dir.path());
    EXPECT_EQ(Refresher::Find(), nullptr);  // reading makes nothing
    EXPECT_FALSE(API::force);
    EXPECT_EQ(API::OnRefreshCompleted.Count(), 1u);
    API::force = true;
    API::OnRefreshCompleted.Subscribe([&](bool) { calls.push_back(1); }, &first);
    ASSERT_NE(Refresher::Find(), nullptr);
    EXPECT_EQ(Refresher::Find(), &Refresher::Of(runtime));
    EXPECT_TRUE(API::force);
    EXPECT_EQ(API::OnRefreshCompleted.CountOf(&first), 1u);
  }

  EXPECT_EQ(Refresher::Find(), nullptr);
  EXPECT_FALSE(API::fetching);
  EXPECT_FALSE(API::force);
  EXPECT_EQ(API::OnRefreshCompleted.Count(), 1u);
  EXPECT_EQ(API::OnRefreshCompleted.CountOf(&first), 0u);
  EXPECT_FALSE(API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(&first)));
  EXPECT_THROW(API::force = true, std::logic_error);
  EXPECT_THROW(API::OnRefreshCompleted.Subscribe([](bool) {}), std::logic_error);
  EXPECT_THROW(API::OnRefreshCompleted.Raise(true), std::logic_error);
  API::Refresh();  // logged, nothing else
  EXPECT_FALSE(API::fetching);

  engine::Runtime runtime;
  testing::UseStoredSettings(runtime, dir.path());
  PlayerData::SetLoadedData(false);
  EXPECT_FALSE(API::force);
  EXPECT_EQ(API::OnRefreshCompleted.CountOf(&first), 0u);
  API::OnRefreshCompleted.Subscribe([&](bool) { calls.push_back(2); }, &second);
  API::OnRefreshCompleted.Raise(true);
  EXPECT_EQ(calls, std::vector<int>{2});
  EXPECT_TRUE(PlayerData::LoadedData());  // the first subscriber ran too
}

}  // namespace
}  // namespace vitrina
