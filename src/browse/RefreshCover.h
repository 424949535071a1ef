#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace vitrina {

namespace engine {
class Element;
}
namespace ui {
class Text;
}

// The looks of the refresh's cover (BBDD::tapadillo): each time it is shown it reads
// kUpdatingText with its spinner; when the refresh it covers fails (and the cover stays shown) it
// reads kOfflineText without the spinner, or kNothingStoredText when not even a stored catalogue
// is there to show. UI thread only.
class RefreshCover : public engine::Component {
 public:
  static constexpr const char* kUpdatingText = "Actualizando catálogo…";
  static constexpr const char* kOfflineText = "Sin conexión: catálogo guardado";
  static constexpr const char* kNothingStoredText = "Sin conexión: aún no hay catálogo guardado";

  // Set by the screen construction (either may be null).
  ui::Text* label = nullptr;
  engine::Element* spinner = nullptr;
  // Whether a catalogue is stored, asked after a failed refresh (rolled back by then); none
  // counts as stored.
  std::function<bool()> catalogueStored;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowUpdating();
  void ShowOffline();
};

}  // namespace vitrina
