/*
 * Checks loading sound clips, playing them through a source component, and choosing the backend
 * that receives them. The source looks up its backend as a runtime service, so the fixture
 * installs a silent sink there and reads back which clips arrived and how loud. The backend tests
 * call Install themselves and steer SDL through an environment variable, which must be set
 * beforehand. Refused plays are observed through captured log lines, as the source does not throw.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SdlMixerAudio.h"
#include "platform/media/SilentAudioSink.h"
#include "support/TempDir.h"

namespace vitrina::media {
namespace {

// Found through the VITRINA_SOURCE_DIR macro and not through the folder the tests are started in.
const std::filesystem::path kSounds = std::filesystem::path(VITRINA_SOURCE_DIR) / "assets" / "sounds";

// The order matters: tests pick clips by index, and each index equals the number at the front of
// the file name.
std::vector<std::shared_ptr<const AudioClip>> ShippedClips() {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (const char* name : {"0-tap.wav", "1-coin.wav", "2-blip.wav", "3-chime.wav", "4-page.wav"}) {
    clips.push_back(AudioClip::Load(kSounds / name));
  }
  return clips;
}

TEST(AudioClipTest, TheShippedSoundsAreShortWavClips) {
  for (const auto& clip : ShippedClips()) {
    EXPECT_EQ(clip->sampleRate(), 22050) << clip->name();
    EXPECT_EQ(clip->channels(), 1) << clip->name();
    EXPECT_GT(clip->seconds(), 0.02) << clip->name();
    EXPECT_LT(clip->seconds(), 0.5) << clip->name();
  }
  EXPECT_NEAR(AudioClip::Load(kSounds / "1-coin.wav")->seconds(), 0.3, 1e-3);
}

TEST(AudioClipTest, AFileThatIsNotASoundFailsNamingIt) {
  testing::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // clip is loaded.
  std::ofstream(dir / "notes.wav") << "not a sound";
  // Covers a file that exists but holds no sound and one that does not exist; both must name the
  // file in the error.
  for (const std::string name : {"notes.wav", "missing.wav"}) {
    try {
      AudioClip::Load(dir / name);
      // Reached when Load returns without throwing, which counts as a failure here.
      ADD_FAILURE() << name << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // Registered under the base type, the one the source looks up. The sink member is already
    // built by now, because members are made before the constructor body runs.
    runtime.SetService<AudioBackend>(sink);
    runtime.screen().Load([this](engine::Screen& s) { source = &s.CreateRoot("sounds").AddComponent<AudioSource>(); });
  }
  engine::Runtime runtime;
  // The fixture shares ownership, so the record can still be read after a test has taken the
  // service away.
  std::shared_ptr<SilentAudioSink> sink = std::make_shared<SilentAudioSink>();
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsReachTheSilentSinkInOrderAtTheSourcesVolume) {
  const auto clips = ShippedClips();
  source->SetVolume(0.5f);
  source->PlayOneShot(clips[0]);
  source->PlayOneShot(clips[4], 0.5f);
  // The same clip again makes a second entry; repeated plays are not merged.
  source->PlayOneShot(clips[0]);
  EXPECT_EQ(sink->playedNames(), (std::vector<std::string>{"0-tap.wav", "4-page.wav", "0-tap.wav"}));
  EXPECT_FLOAT_EQ(sink->played()[0].volume, 0.5f);
  // The source's volume and the call's volume multiply: 0.5 * 0.5 = 0.25. A call without a volume
  // counts as 1, which gives the 0.5 above.
  EXPECT_FLOAT_EQ(sink->played()[1].volume, 0.25f);
}

TEST_F(AudioSourceTest, APlayThatCannotHappenIsLoggedAndPlaysNothing) {
  const auto clip = AudioClip::Load(kSounds / "0-tap.wav");
  engine::LogCapture log;
  source->PlayOneShot(nullptr);
  source->SetEnabled(false);
  source->PlayOneShot(clip);
  // Enabled again so that the next play fails for lack of a backend and not for being disabled.
  source->SetEnabled(true);
  // An empty pointer of the backend type takes the installed sink out of the runtime.
  runtime.SetService<AudioBackend>(std::shared_ptr<AudioBackend>());
  source->PlayOneShot(clip);
  EXPECT_TRUE(sink->played().empty());
  EXPECT_TRUE(log.Contains("no clip to play", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("cannot play \"0-tap.wav\" while it is inactive or disabled", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("no audio backend is installed", engine::LogLevel::Error));
}

// Sets an environment variable for the life of a test.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer that the destructor uses again, so it must outlive the
  // object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }
  // A copy would restore the variable a second time, at some other moment.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
};

TEST(AudioBackendTest, HeadlessRunsAreSilent) {
  engine::Runtime runtime;
  EXPECT_TRUE(AudioBackend::Install(runtime, true).silent());
  EXPECT_NE(dynamic_cast<SilentAudioSink*>(runtime.Service<AudioBackend>()), nullptr);
}

TEST(AudioBackendTest, WithoutASoundDeviceTheSinkIsSilent) {
  // Set before Install, as SDL reads the variable when it opens its audio. Declared first, it is
  // restored after the runtime has gone.
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::Runtime runtime;
  engine::LogCapture log;
  EXPECT_TRUE(AudioBackend::Install(runtime, false).silent());
  EXPECT_TRUE(log.Contains("sounds are silent"));
}

TEST(AudioBackendTest, TheMixerPlaysOneShotsOverEachOther) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // a real SDL device that discards what it mixes
  engine::Runtime runtime;
  AudioBackend& backend = AudioBackend::Install(runtime, false);
  // Must stop the test here: on a silent sink the reference cast below would throw std::bad_cast.
  ASSERT_FALSE(backend.silent());
  auto& mixer = dynamic_cast<SdlMixerAudio&>(backend);
  const auto clips = ShippedClips();
  EXPECT_TRUE(mixer.PlayOneShot(clips[3], 1));
  EXPECT_TRUE(mixer.PlayOneShot(clips[1], 0.5f));
  // Counted right after the two calls, while both still sound; the coin clip alone lasts 0.3 s.
  EXPECT_EQ(mixer.playingChannels(), 2);
}

}  // namespace
}  // namespace vitrina::media
