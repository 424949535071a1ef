/*
 * Reads and writes the app's settings through small typed helpers, which look up the current
 * runtime and its stores again on each call, so replacing a store takes effect at the next access.
 * Plain settings go to the preference store; the password goes to the credential store, after a
 * move of any plain copy left in the preferences. Apart from these static properties, the
 * component itself only manages its single registration: creation claims the shared pointer, and
 * destruction gives it up.
 */
#include "account/PlayerData.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Runtime.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "util/SoundManager.h"

namespace vitrina {

// Holds no ownership: Awake sets it, and OnDestroy and the destructor clear it.
PlayerData* PlayerData::instance = nullptr;

namespace {

// Ends with a dot because the id is appended as it is: the id "first" gives
// "achievements.list.first".
constexpr const char* kAchievementPrefix = "achievements.list.";
// Names the password in both stores. The move below reads it from one and writes it to the other,
// so changing it would leave passwords already stored under the old key unread.
constexpr const char* kPasswordKey = "quorlogin.password";
constexpr int kCoinSound = 1;

// Never returns, which is why the lookups below can dereference their pointer right after the null
// check.
[[noreturn]] void ProgrammingError(const char* message) {
  std::fprintf(stderr, "PlayerData: %s\n", message);
  std::abort();
}

engine::Runtime& CurrentRuntime() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) ProgrammingError("used with no engine::Runtime alive");
  return *runtime;
}

store::PreferenceStore& Preferences() {
  auto* preferences = CurrentRuntime().Service<store::PreferenceStore>();
  if (preferences == nullptr) ProgrammingError("used with no store::PreferenceStore registered on the runtime");
  return *preferences;
}

store::CredentialStore& Credentials() {
  auto* credentials = CurrentRuntime().Service<store::CredentialStore>();
  if (credentials == nullptr) ProgrammingError("used with no store::CredentialStore registered on the runtime");
  return *credentials;
}

int GetInt(const char* key, int default_value) { return Preferences().GetInt(key, default_value); }

// Commits only when the store's SetInt returns true. SetBool comes through here too, so it follows
// the same rule.
void SetInt(const std::string& key, int value) {
  store::PreferenceStore& preferences = Preferences();
  if (preferences.SetInt(key, value)) preferences.Commit();
}

// The default is turned into 1 or 0 first, so an absent key yields it unchanged. A stored 2 reads
// as false even where the default is true.
bool GetBool(const std::string& key, bool default_value) {
  return Preferences().GetInt(key, default_value ? 1 : 0) == 1;
}

void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

std::string GetString(const char* key) { return Preferences().GetString(key, ""); }

void SetString(const char* key, const std::string& value) {
  store::PreferenceStore& preferences = Preferences();
  if (preferences.SetString(key, value)) preferences.Commit();
}

// Moves a password that an earlier installation kept in the preference store into the credential
// store. The plain value is deleted only once the credential store holds it; if that write fails
// the plain value stays, keeps the account working and is moved at a later access.
void MigrateLegacyPassword(store::PreferenceStore& preferences, store::CredentialStore& credentials) {
  // Without this check an absent key would be read as "" and written over the password the
  // credential store already holds.
  if (!preferences.HasKey(kPasswordKey)) return;
  if (!credentials.Set(kPasswordKey, preferences.GetString(kPasswordKey, ""))) return;
  preferences.DeleteKey(kPasswordKey);
  // Makes the deletion lasting; otherwise the plain copy could be back at the next start and be
  // moved again over a newer password.
  preferences.Commit();
}

}  // namespace

bool PlayerData::FirstAccess() { return GetBool("FirstAccess", true); }
void PlayerData::SetFirstAccess(bool value) { SetBool("FirstAccess", value); }
bool PlayerData::Sound() { return GetBool("settings.sound", true); }
void PlayerData::SetSound(bool value) { SetBool("settings.sound", value); }

int PlayerData::Coins() { return GetInt("Coins", 100); }
void PlayerData::SetCoins(int value) {
  // Compared before the write, since afterwards Coins() would return the new value and the test
  // would always fail. With nothing stored the old amount is 100, so setting 120 plays the sound
  // while 100 or 80 stays silent.
  const bool more = value > Coins();
  SetInt("Coins", value);
  if (!more) return;
  // The coins are already stored by now, so a missing SoundManager costs only the sound.
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(kCoinSound);
}

bool PlayerData::RateApp() { return GetBool("RateApp", false); }
void PlayerData::SetRateApp(bool value) { SetBool("RateApp", value); }
bool PlayerData::LikeApp() { return GetBool("LikeApp", false); }
void PlayerData::SetLikeApp(bool value) { SetBool("LikeApp", value); }
int PlayerData::SongsPlayed() { return GetInt("SongsPlayed", 0); }
void PlayerData::SetSongsPlayed(int value) { SetInt("SongsPlayed", value); }
int PlayerData::SongAdCounter() { return GetInt("songs.ad.counter", 0); }
void PlayerData::SetSongAdCounter(int value) { SetInt("songs.ad.counter", value); }
int PlayerData::SongAdNumber() { return GetInt("songs.ad.number", 3); }
void PlayerData::SetSongAdNumber(int value) { SetInt("songs.ad.number", value); }
bool PlayerData::SongAdPremium() { return GetBool("songs.ad.premium", false); }
void PlayerData::SetSongAdPremium(bool value) { SetBool("songs.ad.premium", value); }
bool PlayerData::Music() { return GetBool("settings.music", true); }
void PlayerData::SetMusic(bool value) { SetBool("settings.music", value); }
bool PlayerData::PushNotificationsEnabled() { return GetBool("notification.push.enabled", true); }
void PlayerData::SetPushNotificationsEnabled(bool value) { SetBool("notification.push.enabled", value); }
bool PlayerData::LocalNotificationsEnabled() { return GetBool("notification.local.enabled", true); }
void PlayerData::SetLocalNotificationsEnabled(bool value) { SetBool("notification.local.enabled", value); }
std::string PlayerData::CurrentLanguage() { return GetString("smart.language"); }
void PlayerData::SetCurrentLanguage(const std::string& value) { SetString("smart.language", value); }
bool PlayerData::LoadedData() { return GetBool("data.loaded", true); }
void PlayerData::SetLoadedData(bool value) { SetBool("data.loaded", value); }
std::string PlayerData::LoadedDataCampaign() { return GetString("data.loaded.campaign"); }
void PlayerData::SetLoadedDataCampaign(const std::string& value) { SetString("data.loaded.campaign", value); }
bool PlayerData::AchFirstTime() { return GetBool("achievements.first_time", false); }
void PlayerData::SetAchFirstTime(bool value) { SetBool("achievements.first_time", value); }
bool PlayerData::ConnectedBefore() { return GetBool("achievements.connected_before", false); }
void PlayerData::SetConnectedBefore(bool value) { SetBool("achievements.connected_before", value); }
int PlayerData::DatabaseVersion() { return GetInt("database.version", 0); }
void PlayerData::SetDatabaseVersion(int value) { SetInt("database.version", value); }

bool PlayerData::LoggedInBefore() {
  Preferences();  // the same precondition as every other property
  return true;
}
void PlayerData::SetLoggedInBefore(bool value) { SetBool("quorlogin.logged", value); }

std::string PlayerData::LoginUser() { return GetString("quorlogin.user"); }
void PlayerData::SetLoginUser(const std::string& value) { SetString("quorlogin.user", value); }

void PlayerData::MoveLegacyPassword() { MigrateLegacyPassword(Preferences(), Credentials()); }

std::string PlayerData::LoginPassword() {
  store::CredentialStore& credentials = Credentials();
  // Comes before the read, so a password that so far exists only in the preferences can be found
  // by the Get below.
  MigrateLegacyPassword(Preferences(), credentials);
  // An absent password and a stored empty one look the same to the caller.
  return credentials.Get(kPasswordKey).value_or("");
}
void PlayerData::SetLoginPassword(const std::string& value) {
  store::CredentialStore& credentials = Credentials();
  // Clears out the old plain copy before the new password is written. In the opposite order the
  // move would replace the new password with the old one.
  MigrateLegacyPassword(Preferences(), credentials);
  credentials.Set(kPasswordKey, value);
}

std::string PlayerData::LoginCountry() { return GetString("quorlogin.country"); }
void PlayerData::SetLoginCountry(const std::string& value) { SetString("quorlogin.country", value); }
bool PlayerData::LoggedInOnce() { return GetBool("quorlogin.loggedonce", false); }
void PlayerData::SetLoggedInOnce(bool value) { SetBool("quorlogin.loggedonce", value); }

bool PlayerData::IsAchievementUnlocked(const std::string& id) { return GetBool(kAchievementPrefix + id, false); }
// Writes 1 directly, the one value that GetBool reads as true. Unlocking the same id twice leaves
// the same state.
void PlayerData::UnlockAchievement(const std::string& id) { SetInt(kAchievementPrefix + id, 1); }

PlayerData::~PlayerData() {
  // The check matters for duplicates: one being destroyed must not clear the pointer to the
  // component that is registered.
  if (instance == this) instance = nullptr;
}

// The first component to get here keeps its element across screen loads and registers itself. A
// later one destroys its whole element, not just this component, and leaves the pointer alone.
void PlayerData::Awake() {
  Component::Awake();
  if (instance == nullptr) {
    screen().DontDestroyOnLoad(element());
    instance = this;
  } else if (instance != this) {
    screen().Destroy(element());
  }
}

void PlayerData::OnDestroy() {
  Component::OnDestroy();
  // The destructor makes the same check, so the pointer is cleared by whichever of the two runs
  // first, and the second finds nothing to do.
  if (instance == this) instance = nullptr;
}

}  // namespace vitrina
