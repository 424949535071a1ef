#include "BootstrapScreen.h"

#include "account/PlayerData.h"
#include "catalogue/BBDD.h"
#include "catalogue/SQLManager.h"
#include "platform/engine/Element.h"

namespace vitrina {

void BuildBootstrapScreen(engine::Screen& screen) {
  engine::Element& player_data = screen.CreateRoot("PlayerData");
  player_data.AddComponent<PlayerData>();

  // The catalogue store, and the cover it shows while the catalogue is being refreshed.
  engine::Element& store = screen.CreateRoot("BBDD");
  store.AddComponent<SQLManager>();
  BBDD& bbdd = store.AddComponent<BBDD>();
  bbdd.tapadillo = &store.CreateChild("tapadillo");
}

}  // namespace vitrina
