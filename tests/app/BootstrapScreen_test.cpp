#include "BootstrapScreen.h"

#include <gtest/gtest.h>

#include "account/PlayerData.h"
#include "catalogue/bootstrap/BBDD.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/SilentAudioSink.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"
#include "util/SoundManager.h"

namespace vitrina {
namespace {

TEST(BootstrapScreenTest, CarriesTheSingleInstancesAndTheCoinSoundPlaysThroughThem) {
  testing::TempDir dir;
  engine::Runtime runtime;
  testing::UseStoredSettings(runtime, dir.path());
  auto& sink = dynamic_cast<media::SilentAudioSink&>(media::AudioBackend::Install(runtime, true));
  engine::LogCapture log;  // the refresh fails without settings; its lines are not under test
  runtime.screen().Load(BuildBootstrapScreen);

  ASSERT_NE(BBDD::Instance(), nullptr);
  ASSERT_NE(PlayerData::instance, nullptr);
  ASSERT_NE(SoundManager::instance(), nullptr);
  PlayerData::SetCoins(PlayerData::Coins() + 1);
  PlayerData::SetCoins(PlayerData::Coins());
  EXPECT_EQ(sink.playedNames(), std::vector<std::string>{"1-coin"});

  // A reload builds the screen again: every second copy removes itself and the first ones stay.
  SQLManager* store = BBDD::Instance();
  SoundManager* sounds = SoundManager::instance();
  runtime.screen().Reload();
  runtime.Step();
  EXPECT_EQ(BBDD::Instance(), store);
  EXPECT_EQ(SoundManager::instance(), sounds);
  EXPECT_EQ(runtime.screen().rootCount(), 3u);
}

}  // namespace
}  // namespace vitrina
