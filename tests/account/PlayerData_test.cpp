/*
 * Checks PlayerData's static settings against two stores on disk, one for preferences and one for
 * credentials. Tables pair a key with its getter and setter, so one loop covers the settings of a
 * type, while separate tests follow the coin sound, the achievement flags, the password and the
 * component's lifetime. Restart() reopens both stores from their files, so a read after it proves
 * that the value was written out and not just held in memory. PlayerData finds the stores through
 * the current runtime, which must therefore exist, with its stores set, before a getter or setter
 * is called.
 */
#include "account/PlayerData.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SilentAudioSink.h"
#include "platform/os/DataFolder.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "support/FileContents.h"
#include "support/NoFreeFileDescriptors.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"
#include "util/SoundManager.h"

namespace vitrina {
namespace {

// One bool setting. The accessors are static, so plain function pointers can hold them; `fresh` is
// what the getter gives while nothing is stored.
struct BoolProperty {
  const char* key;
  bool (*get)();
  void (*set)(bool);
  bool fresh;
};
// The keys are written out here on purpose: they name values in files already on users' devices,
// and a renamed key would make those settings fall back to their defaults.
const BoolProperty kBools[] = {
    {"FirstAccess", PlayerData::FirstAccess, PlayerData::SetFirstAccess, true},
    {"settings.sound", PlayerData::Sound, PlayerData::SetSound, true},
    {"RateApp", PlayerData::RateApp, PlayerData::SetRateApp, false},
    {"LikeApp", PlayerData::LikeApp, PlayerData::SetLikeApp, false},
    {"songs.ad.premium", PlayerData::SongAdPremium, PlayerData::SetSongAdPremium, false},
    {"settings.music", PlayerData::Music, PlayerData::SetMusic, true},
    {"notification.push.enabled", PlayerData::PushNotificationsEnabled, PlayerData::SetPushNotificationsEnabled, true},
    {"notification.local.enabled", PlayerData::LocalNotificationsEnabled, PlayerData::SetLocalNotificationsEnabled, true},
    {"data.loaded", PlayerData::LoadedData, PlayerData::SetLoadedData, true},
    {"achievements.first_time", PlayerData::AchFirstTime, PlayerData::SetAchFirstTime, false},
    {"achievements.connected_before", PlayerData::ConnectedBefore, PlayerData::SetConnectedBefore, false},
    {"quorlogin.loggedonce", PlayerData::LoggedInOnce, PlayerData::SetLoggedInOnce, false},
};

struct IntProperty {
  const char* key;
  int (*get)();
  void (*set)(int);
  int fresh;
};
const IntProperty kInts[] = {
    {"Coins", PlayerData::Coins, PlayerData::SetCoins, 100},
    {"SongsPlayed", PlayerData::SongsPlayed, PlayerData::SetSongsPlayed, 0},
    {"songs.ad.counter", PlayerData::SongAdCounter, PlayerData::SetSongAdCounter, 0},
    {"songs.ad.number", PlayerData::SongAdNumber, PlayerData::SetSongAdNumber, 3},
    {"database.version", PlayerData::DatabaseVersion, PlayerData::SetDatabaseVersion, 0},
};

// Has no `fresh` field, since the settings in this table read as the empty string until they are
// set.
struct StringProperty {
  const char* key;
  std::string (*get)();
  void (*set)(const std::string&);
};
// The login password is left out because it goes to the credential store and has tests of its own.
const StringProperty kStrings[] = {
    {"smart.language", PlayerData::CurrentLanguage, PlayerData::SetCurrentLanguage},
    {"data.loaded.campaign", PlayerData::LoadedDataCampaign, PlayerData::SetLoadedDataCampaign},
    {"quorlogin.user", PlayerData::LoginUser, PlayerData::SetLoginUser},
    {"quorlogin.country", PlayerData::LoginCountry, PlayerData::SetLoginCountry},
};

constexpr const char* kPassword = "Cl4ve-muy-secreta";

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  // Reopens both stores from their files, as the next start of the app would.
  void Restart() { testing::UseStoredSettings(runtime, dir.path()); }
  // Looked up on each call and not kept, because Restart() opens the stores again.
  store::PreferenceStore& Preferences() { return *runtime.Service<store::PreferenceStore>(); }
  store::CredentialStore& Credentials() { return *runtime.Service<store::CredentialStore>(); }

  engine::Runtime runtime;
  testing::TempDir dir;
};

TEST_F(PlayerDataTest, AFreshInstallReadsTheDefaults) {
  for (const BoolProperty& p : kBools) EXPECT_EQ(p.get(), p.fresh) << p.key;
  for (const IntProperty& p : kInts) EXPECT_EQ(p.get(), p.fresh) << p.key;
  for (const StringProperty& p : kStrings) EXPECT_EQ(p.get(), "") << p.key;
  EXPECT_EQ(PlayerData::LoginPassword(), "");
  EXPECT_TRUE(PlayerData::LoggedInBefore());
  // LoggedInBefore() has just answered true, yet no key exists: reading a default does not store
  // it.
  EXPECT_FALSE(Preferences().HasKey("quorlogin.logged"));
}

TEST_F(PlayerDataTest, BoolSettingsAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
  for (const BoolProperty& p : kBools) {
    SCOPED_TRACE(p.key);
    // The opposite of the default goes first, because a setter that stored nothing would then be
    // noticed. A setting that starts true, such as settings.sound, is stored as 0 here and as 1 in
    // the second half.
    p.set(!p.fresh);
    Restart();
    // The fallback of -1 marks a missing key, which could otherwise pass for a stored 0.
    EXPECT_EQ(Preferences().GetInt(p.key, -1), p.fresh ? 0 : 1);
    EXPECT_EQ(p.get(), !p.fresh);
    p.set(p.fresh);
    Restart();
    EXPECT_EQ(Preferences().GetInt(p.key, -1), p.fresh ? 1 : 0);
    EXPECT_EQ(p.get(), p.fresh);

    // Only a stored 1 counts as true. 2 and -1 read false even for settings whose default is true,
    // so this is neither a non-zero test nor a fall back to the default.
    Preferences().SetInt(p.key, 2);
    EXPECT_FALSE(p.get());
    Preferences().SetInt(p.key, -1);
    EXPECT_FALSE(p.get());
    Preferences().SetString(p.key, "1");  // written with another type: the default
    EXPECT_EQ(p.get(), p.fresh);
  }
}

TEST_F(PlayerDataTest, IntAndStringSettingsAreCommittedUnderTheirKeys) {
  // -7 is no setting's default and shows that negative numbers are kept as they are.
  for (const IntProperty& p : kInts) p.set(-7);
  // Each text contains its own key, so two settings sharing one place would show up as a wrong
  // value.
  for (const StringProperty& p : kStrings) p.set(std::string("valor de ") + p.key);
  Restart();
  for (const IntProperty& p : kInts) {
    EXPECT_EQ(Preferences().GetInt(p.key, 0), -7) << p.key;
    EXPECT_EQ(p.get(), -7) << p.key;
  }
  for (const StringProperty& p : kStrings) {
    EXPECT_EQ(Preferences().GetString(p.key, ""), std::string("valor de ") + p.key) << p.key;
    EXPECT_EQ(p.get(), std::string("valor de ") + p.key) << p.key;
  }
  Preferences().SetString("Coins", "500");  // written with another type: the default
  EXPECT_EQ(PlayerData::Coins(), 100);
}

// The setter writes 0 or 1 like the other flags, but the getter takes no notice of it.
TEST_F(PlayerDataTest, LoggedInBeforeReadsTrueWhateverIsStored) {
  PlayerData::SetLoggedInBefore(false);
  Restart();
  EXPECT_EQ(Preferences().GetInt("quorlogin.logged", -1), 0);
  EXPECT_TRUE(PlayerData::LoggedInBefore());
  PlayerData::SetLoggedInBefore(true);
  Restart();
  EXPECT_EQ(Preferences().GetInt("quorlogin.logged", -1), 1);
}

// SetCoins() has to compare the new amount with the old one before it overwrites it, and asks for
// the sound only when the new one is larger.
TEST_F(PlayerDataTest, MoreCoinsThanStoredPlaySoundEffectOne) {
  auto sink = std::make_shared<media::SilentAudioSink>();
  runtime.SetService<media::AudioBackend>(sink);
  runtime.screen().Load([](engine::Screen& s) {
    engine::Element& sounds = s.CreateRoot("SoundManager");
    SoundManager& manager = sounds.AddComponent<SoundManager>();
    manager.menuMusic = &sounds.AddComponent<media::AudioSource>();
    const std::filesystem::path folder = std::filesystem::path(VITRINA_SOURCE_DIR) / "assets" / "sounds";
    // The effect is chosen by position in fxClips, so the order of this list matters: position 1
    // holds 1-coin.wav, the name the playing cases expect.
    for (const char* name : {"0-tap.wav", "1-coin.wav", "2-blip.wav", "3-chime.wav", "4-page.wav"}) {
      manager.fxClips.push_back(media::AudioClip::Load(folder / name));
    }
  });
  struct Case {
    int stored;  // -1: no value stored yet, which compares as 100
    int next;
    bool plays;
  };
  // With nothing stored, 101 beats the default of 100 and plays, while 100 and 99 do not. 5 to 6
  // plays although both are below 100, and 200 to 150 is silent although 150 is above it, so a
  // stored amount takes the place of the default.
  const Case cases[] = {{-1, 101, true}, {-1, 100, false}, {-1, 99, false}, {5, 6, true}, {5, 5, false}, {200, 150, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored << " -> " << c.next);
    // Drops the amount saved by the previous case, which would otherwise be the one compared.
    Preferences().DeleteKey("Coins");
    if (c.stored >= 0) Preferences().SetInt("Coins", c.stored);
    sink->Clear();
    PlayerData::SetCoins(c.next);
    EXPECT_EQ(sink->playedNames(), c.plays ? std::vector<std::string>{"1-coin.wav"} : std::vector<std::string>{});
    // The silent cases have to store their amount as well.
    Restart();
    EXPECT_EQ(PlayerData::Coins(), c.next);
  }
}

TEST_F(PlayerDataTest, CoinsCanBeSetWithNoSoundManagerLoaded) {
  // 101 is more than the default 100, so this is a call that wants the sound; the missing
  // SoundManager must not keep the amount from being stored.
  PlayerData::SetCoins(PlayerData::Coins() + 1);
  EXPECT_EQ(PlayerData::Coins(), 101);
}

TEST_F(PlayerDataTest, AchievementsAreFlagsUnderThePrefixFollowedByTheId) {
  PlayerData::UnlockAchievement("a1");
  // An empty id is accepted and gives the bare prefix "achievements.list." as its key.
  PlayerData::UnlockAchievement("");
  Restart();
  EXPECT_TRUE(PlayerData::IsAchievementUnlocked("a1"));
  // The whole key has to match: "a1" unlocks neither the longer "a10" nor the shorter "a".
  EXPECT_FALSE(PlayerData::IsAchievementUnlocked("a10"));
  EXPECT_FALSE(PlayerData::IsAchievementUnlocked("a"));
  EXPECT_EQ(Preferences().GetInt("achievements.list.a1", 0), 1);
  EXPECT_EQ(Preferences().GetInt("achievements.list.", 0), 1);
  EXPECT_TRUE(PlayerData::IsAchievementUnlocked(""));
  Preferences().SetInt("achievements.list.b", 2);
  EXPECT_FALSE(PlayerData::IsAchievementUnlocked("b"));
}

// Both stores know the password under the same key, quorlogin.password, so each one is asked
// separately.
TEST_F(PlayerDataTest, ThePasswordLivesOnlyInTheCredentialStore) {
  PlayerData::SetLoginUser("+34600111222");
  PlayerData::SetLoginPassword(kPassword);
  Restart();
  EXPECT_EQ(PlayerData::LoginPassword(), kPassword);
  EXPECT_EQ(Credentials().Get("quorlogin.password"), kPassword);
  EXPECT_FALSE(Preferences().HasKey("quorlogin.password"));
  EXPECT_TRUE(testing::FilesContaining(dir.path(), kPassword).empty());
  EXPECT_FALSE(testing::FilesContaining(dir.path(), "+34600111222").empty());  // the scan does see plain values
}

TEST_F(PlayerDataTest, ALegacyPlainPasswordMovesIntoTheCredentialStore) {
  // An earlier installation kept the password in the plain preference file.
  Preferences().SetString("quorlogin.password", kPassword);
  // This write goes past PlayerData's setters, so it needs its own Commit() to be in the file that
  // Restart() reads.
  ASSERT_TRUE(Preferences().Commit());
  Restart();

  // The move happens inside this getter: the first read copies the password to the credential
  // store and removes the plain one.
  EXPECT_EQ(PlayerData::LoginPassword(), kPassword);
  EXPECT_FALSE(Preferences().HasKey("quorlogin.password"));
  // A second restart shows that the removal reached the file too, and did not just happen in
  // memory.
  Restart();
  EXPECT_FALSE(Preferences().HasKey("quorlogin.password"));
  EXPECT_EQ(Credentials().Get("quorlogin.password"), kPassword);
  EXPECT_EQ(PlayerData::LoginPassword(), kPassword);
  EXPECT_TRUE(testing::FilesContaining(dir.path(), kPassword).empty());
}

TEST_F(PlayerDataTest, ANewPasswordIsNotOverwrittenByALegacyOne) {
  Preferences().SetString("quorlogin.password", "old plain");
  ASSERT_TRUE(Preferences().Commit());
  Restart();
  // Called before any read, so the old plain password is still in the preferences when the new one
  // is stored.
  PlayerData::SetLoginPassword(kPassword);
  Restart();
  EXPECT_EQ(PlayerData::LoginPassword(), kPassword);
  EXPECT_FALSE(Preferences().HasKey("quorlogin.password"));
}

TEST_F(PlayerDataTest, ALegacyPasswordStaysWhereItIsWhenTheCredentialStoreCannotTakeIt) {
  Preferences().SetString("quorlogin.password", kPassword);
  ASSERT_TRUE(Preferences().Commit());
  Restart();
  {
    // Held only for this block: the descriptors have to be free again before Restart() opens the
    // stores.
    const testing::NoFreeFileDescriptors no_files;  // makes the credential write fail
    // While the move fails the getter gives an empty string, not the plain password.
    EXPECT_EQ(PlayerData::LoginPassword(), "");
  }
  Restart();
  // Asked of the store directly and before LoginPassword(), because that getter would now succeed
  // in moving the value.
  EXPECT_EQ(Preferences().GetString("quorlogin.password", ""), kPassword);

  EXPECT_EQ(PlayerData::LoginPassword(), kPassword);
  EXPECT_FALSE(Preferences().HasKey("quorlogin.password"));
}

// SIGKILL runs no destructor or exit handler, so whatever the parent reads back must have been on
// disk when the setters returned. Each round writes new values, so a leftover from the round
// before cannot pass.
TEST_F(PlayerDataTest, ASettingSurvivesTheProcessBeingKilledRightAfterTheSetter) {
  for (int round = 1; round <= 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // One setter for each store. The child works on its own copy of the runtime, and the parent
      // sees the result only through the files, after Restart().
      PlayerData::SetSongsPlayed(round);
      PlayerData::SetLoginPassword("clave " + std::to_string(round));
      ::raise(SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the intended kill from a child that aborted inside a setter or exited normally.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
    Restart();
    ASSERT_EQ(PlayerData::SongsPlayed(), round);
    ASSERT_EQ(PlayerData::LoginPassword(), "clave " + std::to_string(round));
  }
}

TEST_F(PlayerDataTest, TheComponentRegistersOnceAndSurvivesReloads) {
  std::vector<PlayerData*> made;
  runtime.screen().Load([&made](engine::Screen& s) { made.push_back(&s.CreateRoot("data").AddComponent<PlayerData>()); });
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(PlayerData::instance, made[0]);

  runtime.screen().Reload();  // the builder brings a duplicate, which destroys its own element
  runtime.Step();
  // made[1] belongs to the destroyed duplicate and must not be dereferenced; made[0] outlived the
  // reload.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(PlayerData::instance, made[0]);
  ASSERT_EQ(runtime.screen().rootCount(), 1u);
  EXPECT_EQ(runtime.screen().root(0).GetComponent<PlayerData>(), made[0]);

  // Destroying the registered component clears `instance`, which lets a later one register.
  runtime.screen().Destroy(made[0]->element());
  runtime.Step();
  EXPECT_EQ(PlayerData::instance, nullptr);
  PlayerData& next = runtime.screen().CreateRoot("again").AddComponent<PlayerData>();
  EXPECT_EQ(PlayerData::instance, &next);
}

// A plain TEST, because the fixture would already have set both stores. Each call gets one stage
// further: no runtime, a runtime without preferences, then preferences without credentials.
TEST(PlayerDataDeathTest, UsingTheSettingsWithoutTheirStoresIsAProgrammingError) {
  // In this style the child process runs the test binary anew instead of continuing from a bare
  // fork, which is more reliable when threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(PlayerData::Coins(), "no engine::Runtime");
  engine::Runtime runtime;
  EXPECT_DEATH(PlayerData::SetCoins(1), "no store::PreferenceStore");
  testing::TempDir dir;
  runtime.SetService(std::make_shared<store::PreferenceStore>(os::DataFolder(dir.path())));
  EXPECT_DEATH(PlayerData::LoginPassword(), "no store::CredentialStore");
}

}  // namespace
}  // namespace vitrina
