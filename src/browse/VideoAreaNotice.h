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

// The words the main menu's video area shows where it has nothing else: kEmptyRubricText while
// the current rubric has no videos; kNoCatalogueText with the retry button after a refresh that
// failed with no catalogue stored, until a refresh succeeds or the retry is tapped. The component
// stays active on its element and shows or hides `panel`, a child of it. UI thread only.
class VideoAreaNotice : public engine::Component {
 public:
  static constexpr const char* kEmptyRubricText = "Esta categoría no tiene vídeos";
  static constexpr const char* kNoCatalogueText = "No se pudo cargar el catálogo";

  // Set by the screen construction. catalogueStored is asked after a failed refresh (none counts
  // as stored); startRefresh starts a new refresh (showing its banner); either may be empty.
  engine::Element* panel = nullptr;
  ui::Text* label = nullptr;
  engine::Element* retryButton = nullptr;
  std::function<bool()> catalogueStored;
  std::function<void()> startRefresh;

  // Called by the video area's controller whenever it shows a rubric: `empty` when that rubric
  // has no videos to show (and is not the live-TV entry).
  void ShowEmptyRubric(bool empty);
  // The retry button: the words go and a new refresh starts.
  void _RETRY();

  bool shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Showing { Nothing, EmptyRubric, NoCatalogue };
  void Show(Showing what);
  void OnRefreshCompleted(bool success);

  Showing showing_ = Showing::Nothing;
};

}  // namespace vitrina
