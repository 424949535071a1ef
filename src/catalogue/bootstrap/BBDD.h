#pragma once

#include "catalogue/store/SQLManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace vitrina {

namespace engine {
class Element;
}

// The video list controller of the main screen (browse).
class ScrollerController;

// The catalogue store's bootstrap component, on the same element as the SQLManager it makes the
// store of the process. The first BBDD to be created takes ownership: it registers its element's
// SQLManager (SQLManager::Claim), keeps its element across screen reloads and runs the version
// step; a later BBDD on another element destroys its own element.
//
// Its start step turns multi-touch off, asks for 60 frames per second, runs the version step
// again and starts the catalogue refresh (Refresh). Its per-frame step watches the store: damage
// that a read or a write met while no refresh runs (a list read, say) starts a refresh, which
// sets the file aside and fetches the catalogue into a new one behind the cover, once for each
// time damage is found. UI thread only.
class BBDD : public engine::Component {
 public:
  // The database version that this build brings the catalogue file to.
  static constexpr int CURRENTDATABASEVERSION = 1;

  // The store of the process: SQLManager::Instance().
  static SQLManager* Instance() { return SQLManager::Instance(); }
  // SQLManager::Store(): the store, or std::runtime_error when there is none.
  static SQLManager& Store() { return SQLManager::Store(); }

  // The version step: brings the catalogue file from the stored PlayerData::DatabaseVersion to
  // CURRENTDATABASEVERSION inside one transaction (a fresh install, version 0, skips it), then
  // stores CURRENTDATABASEVERSION when the stored version differs. Running it again changes and
  // writes nothing. Throws when the store or the settings fail.
  void Init();

  // Shows the cover object, subscribes to API::OnRefreshCompleted and starts API::Refresh(). Each
  // call is served by the end of the running refresh, or of the one it starts.
  void Refresh();

  // Set by the screen construction. The cover: shown from the start of a refresh until one
  // succeeds; it must live as long as this component (a child of its element does).
  engine::Element* tapadillo = nullptr;
  // The main screen's video list controller, handed to onCatalogueReloaded.
  ScrollerController* mainScrollerController = nullptr;
  // Raised after each successful refresh, with mainScrollerController: the category bar and the
  // video list reload from the store there. The catalogue knows neither, so the screens that
  // hold them subscribe.
  engine::Event<ScrollerController*> onCatalogueReloaded;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The end of a refresh this component asked for: one subscription is removed per call.
  void OnRefreshCompleted(bool b);

  bool damage_refresh_ = false;  // a refresh was started for damage that is still there
};

}  // namespace vitrina
