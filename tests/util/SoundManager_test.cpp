/*
 * Plays real clip files through a silent sink that records their names, and checks which sound
 * manager is the shared instance. Each test loads a screen whose callback adds one or two
 * managers, then reaches the manager through SoundManager::instance(). The duplicate cases come
 * about either by reloading the screen, which runs the callback again, or by adding two managers
 * in one build.
 */
#include "util/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SilentAudioSink.h"

namespace vitrina {
namespace {

const std::vector<std::string> kClipNames = {"0-tap.wav", "1-coin.wav", "2-blip.wav", "3-chime.wav", "4-page.wav"};

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    // The sink is already constructed here although it is declared further down, because member
    // initialisers run before the constructor body.
    runtime.SetService<media::AudioBackend>(sink);
    const std::filesystem::path folder = std::filesystem::path(VITRINA_SOURCE_DIR) / "assets" / "sounds";
    // Loading in list order makes a clip's position equal its sound number, which the names
    // repeat: sound 3 is "3-chime.wav".
    for (const std::string& name : kClipNames) clips.push_back(media::AudioClip::Load(folder / name));
  }

  // A root element carrying a SoundManager that plays the shipped clips on its own source.
  SoundManager& AddSoundManager(engine::Screen& s, const std::string& name) {
    engine::Element& root = s.CreateRoot(name);
    SoundManager& manager = root.AddComponent<SoundManager>();
    manager.menuMusic = &root.AddComponent<media::AudioSource>();
    manager.fxClips = clips;
    return manager;
  }

  engine::Runtime runtime;
  std::shared_ptr<media::SilentAudioSink> sink = std::make_shared<media::SilentAudioSink>();
  std::vector<std::shared_ptr<const media::AudioClip>> clips;
};

TEST_F(SoundManagerTest, SoundsPlayByNumberAsOneShotsOnTheSource) {
  runtime.screen().Load([this](engine::Screen& s) { AddSoundManager(s, "sounds"); });
  // Takes in the lowest and highest valid numbers and a repeat, which must be played again rather
  // than skipped.
  for (int clip : {0, 4, 1, 0}) SoundManager::instance()->PlaySound(clip);
  EXPECT_EQ(sink->playedNames(), (std::vector<std::string>{"0-tap.wav", "4-page.wav", "1-coin.wav", "0-tap.wav"}));
}

TEST_F(SoundManagerTest, OfTwoScreensEachWithASoundManagerTheFirstRegisteredStaysAlone) {
  std::vector<SoundManager*> built;
  runtime.screen().Load([&](engine::Screen& s) { built.push_back(&AddSoundManager(s, "sounds")); });
  SoundManager* first = built[0];
  EXPECT_EQ(SoundManager::instance(), first);
  // Surviving a reload is what lets the first manager meet the one built by the next screen.
  EXPECT_TRUE(runtime.screen().SurvivesReload(first->element()));

  runtime.screen().Reload();  // the second screen brings its own SoundManager
  ASSERT_EQ(built.size(), 2u);
  const std::vector<SoundManager*> alive = runtime.screen().FindObjectsOfType<SoundManager>();
  EXPECT_EQ(alive, std::vector<SoundManager*>{first});
  // Both roots were named "sounds", so the lookup by name must lead to the surviving element and
  // not to the newer one.
  EXPECT_EQ(runtime.screen().FindElement("sounds"), &first->element());
  EXPECT_EQ(SoundManager::instance(), first);

  runtime.screen().Destroy(first->element());
  runtime.Step();
  EXPECT_EQ(SoundManager::instance(), nullptr);
}

TEST_F(SoundManagerTest, ASecondSoundManagerInTheSameScreenDestroysItsOwnElement) {
  SoundManager* first = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    first = &AddSoundManager(s, "sounds");
    AddSoundManager(s, "more sounds");
  });
  // No Step is run first: the duplicate's element must already be out of reach when Load returns.
  EXPECT_EQ(runtime.screen().FindElement("more sounds"), nullptr);
  EXPECT_EQ(SoundManager::instance(), first);
}

TEST_F(SoundManagerTest, ASoundNumberOutsideTheClipsIsLoggedAndPlaysNothing) {
  runtime.screen().Load([this](engine::Screen& s) { AddSoundManager(s, "sounds"); });
  // Starts after Load so that the exact comparison below sees only what PlaySound logs.
  engine::LogCapture log;
  // With five clips the valid numbers are 0 to 4, so 5 and -1 are the nearest misses on either
  // side. Sound 2 then shows that a refused number does not stop later sounds.
  SoundManager::instance()->PlaySound(5);
  SoundManager::instance()->PlaySound(-1);
  SoundManager::instance()->PlaySound(2);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "SoundManager on \"sounds\": sound 5 is outside fxClips, which holds 5 clips; nothing played",
                             "SoundManager on \"sounds\": sound -1 is outside fxClips, which holds 5 clips; nothing played"}));
  EXPECT_EQ(sink->playedNames(), std::vector<std::string>{"2-blip.wav"});
}

}  // namespace
}  // namespace vitrina
