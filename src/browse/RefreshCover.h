#pragma once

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
// reads kOfflineText without the spinner. UI thread only.
class RefreshCover : public engine::Component {
 public:
  static constexpr const char* kUpdatingText = "Actualizando catálogo…";
  static constexpr const char* kOfflineText = "Sin conexión: catálogo guardado";

  // Set by the screen construction (either may be null).
  ui::Text* label = nullptr;
  engine::Element* spinner = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(bool updating);
};

}  // namespace vitrina
