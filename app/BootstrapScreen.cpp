#include "BootstrapScreen.h"

#include "InterfaceSounds.h"
#include "account/PlayerData.h"
#include "browse/ContinueWatching.h"
#include "catalogue/bootstrap/BBDD.h"
#include "catalogue/store/SQLManager.h"
#include "images/ImageRenamer.h"
#include "platform/engine/Element.h"
#include "platform/media/AudioClip.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioSource.h"
#include "positions/WatchPositions.h"
#include "util/SoundManager.h"

namespace vitrina {

namespace {

std::shared_ptr<const media::AudioClip> Clip(const char* name, std::span<const unsigned char> bytes) {
  return media::AudioClip::FromWav(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

void BuildBootstrapScreen(engine::Screen& screen) {
  engine::Element& player_data = screen.CreateRoot("PlayerData");
  player_data.AddComponent<PlayerData>();

  // The catalogue store, and the cover it shows while the catalogue is being refreshed.
  engine::Element& store = screen.CreateRoot("BBDD");
  store.AddComponent<SQLManager>();
  BBDD& bbdd = store.AddComponent<BBDD>();
  bbdd.tapadillo = &store.CreateChild("tapadillo");
  // A video that left the catalogue is forgotten once a refresh has committed.
  engine::Runtime& runtime = screen.runtime();
  bbdd.onCatalogueReloaded.Subscribe([&runtime](ScrollerController*) {
    if (auto* positions = runtime.Service<WatchPositions>()) ContinueWatching::ForgetVideosOutsideTheCatalogue(*positions);
  });

  // The interface sounds, by number.
  engine::Element& sounds = screen.CreateRoot("SoundManager");
  SoundManager& sound_manager = sounds.AddComponent<SoundManager>();
  sound_manager.menuMusic = &sounds.AddComponent<media::AudioSource>();
  sound_manager.fxClips = {Clip("0-tap", InterfaceSound_0_tap()), Clip("1-coin", InterfaceSound_1_coin()),
                           Clip("2-blip", InterfaceSound_2_blip()), Clip("3-chime", InterfaceSound_3_chime()),
                           Clip("4-page", InterfaceSound_4_page())};

  // Renames picture files of the data folder when it holds a list of renames.
  ImageRenamer::AddIfListed(screen);
}

}  // namespace vitrina
