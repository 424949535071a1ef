#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace vitrina {

// The app's stored settings and the remembered account, as class-level properties over the
// preference store (and, for LoginPassword, the credential store). Every getter reads its key
// with a fixed default; every setter writes its key and commits before it returns, so a value
// set just before the process dies is still there at the next start. Nothing is cached here.
// Bool settings are stored as integers: 1 for true, 0 for false; only exactly 1 reads true.
// UI thread only.
//
// The stores are the runtime's services store::PreferenceStore and store::CredentialStore of
// engine::Runtime::Current(); calling any property with no runtime, or with either store not
// registered, is a programming error and aborts with a message. A test sets them up with
// testing::UseStoredSettings(runtime, folder) from support/StoredSettings.h, which registers an
// os::DataFolder for `folder` and both stores opened in it (calling it again reopens the stores
// from their files, as a restart would):
//
//   engine::Runtime runtime;
//   testing::TempDir dir;
//   testing::UseStoredSettings(runtime, dir.path());
//   PlayerData::SetCoins(120);
//
// The PlayerData component is registered once, in its creation step, and kept across screen
// reloads; a later duplicate destroys its own element. The properties do not need it.
class PlayerData : public engine::Component {
 public:
  // The registered component, or null.
  static PlayerData* instance;

  static bool FirstAccess();
  static void SetFirstAccess(bool value);
  static bool Sound();
  static void SetSound(bool value);
  // Setting more coins than are stored plays sound effect 1 on SoundManager::instance(), when
  // there is one.
  static int Coins();
  static void SetCoins(int value);
  static bool RateApp();
  static void SetRateApp(bool value);
  static bool LikeApp();
  static void SetLikeApp(bool value);
  static int SongsPlayed();
  static void SetSongsPlayed(int value);
  static int SongAdCounter();
  static void SetSongAdCounter(int value);
  static int SongAdNumber();
  static void SetSongAdNumber(int value);
  static bool SongAdPremium();
  static void SetSongAdPremium(bool value);
  static bool Music();
  static void SetMusic(bool value);
  static bool PushNotificationsEnabled();
  static void SetPushNotificationsEnabled(bool value);
  static bool LocalNotificationsEnabled();
  static void SetLocalNotificationsEnabled(bool value);
  static std::string CurrentLanguage();
  static void SetCurrentLanguage(const std::string& value);
  static bool LoadedData();
  static void SetLoadedData(bool value);
  static std::string LoadedDataCampaign();
  static void SetLoadedDataCampaign(const std::string& value);
  static bool AchFirstTime();
  static void SetAchFirstTime(bool value);
  static bool ConnectedBefore();
  static void SetConnectedBefore(bool value);
  static int DatabaseVersion();
  static void SetDatabaseVersion(int value);
  // Always true, whatever is stored; the setter still stores and commits the value.
  static bool LoggedInBefore();
  static void SetLoggedInBefore(bool value);
  // The remembered phone number, in its normalised "+34" form.
  static std::string LoginUser();
  static void SetLoginUser(const std::string& value);
  // The remembered password, kept in the credential store. A password that an earlier
  // installation left in the preference store is moved into the credential store on first use.
  static std::string LoginPassword();
  // Moves a password that an earlier installation left in the preference store into the
  // credential store; the plain copy is deleted only after the credential write has succeeded
  // (otherwise it stays, and a later call tries again). The app calls it at start.
  static void MoveLegacyPassword();
  static void SetLoginPassword(const std::string& value);
  static std::string LoginCountry();
  static void SetLoginCountry(const std::string& value);
  static bool LoggedInOnce();
  static void SetLoggedInOnce(bool value);

  // Achievement flags: "achievements.list." followed directly by the id.
  static bool IsAchievementUnlocked(const std::string& id);
  static void UnlockAchievement(const std::string& id);

  ~PlayerData() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace vitrina
