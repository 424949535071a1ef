#include "BootstrapScreen.h"

#include "account/PlayerData.h"

namespace vitrina {

void BuildBootstrapScreen(engine::Screen& screen) {
  engine::Element& player_data = screen.CreateRoot("PlayerData");
  player_data.AddComponent<PlayerData>();
}

}  // namespace vitrina
