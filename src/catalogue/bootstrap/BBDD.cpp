/*
 * Makes its element's SQLManager the store, brings the stored version up to date and drives the
 * catalogue refresh. Awake claims the store, Start runs the first refresh, and Update starts
 * another when the store reports damage. Each Refresh adds one subscription to the completion
 * event, and OnRefreshCompleted takes one away before it reports the result.
 */
#include "catalogue/bootstrap/BBDD.h"

#include "account/PlayerData.h"
#include "catalogue/refresh/API.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/store/TransactionGuard.h"

namespace vitrina {

void BBDD::Awake() {
  Component::Awake();
  SQLManager* own = element().GetComponent<SQLManager>();
  if (own == nullptr) {
    engine::Log::Error("BBDD: the element \"" + element().name() + "\" has no SQLManager");
    return;
  }
  // Read before Claim, which registers a store and would make this test false.
  const bool first = SQLManager::Registered() == nullptr;
  if (SQLManager::Claim(*own) && first) Init();
}

void BBDD::Start() {
  Component::Start();
  runtime().screenSettings().multiTouchEnabled = false;
  runtime().screenSettings().targetFrameRate = 60;
  Init();
  Refresh();
}

void BBDD::Update() {
  Component::Update();
  const SQLManager* store = SQLManager::Instance();
  // Watches the store only from the component whose element holds it.
  if (store == nullptr || store != element().GetComponent<SQLManager>()) return;
  if (!store->damaged()) {
    damage_refresh_ = false;
    return;
  }
  // The flag stays set until the store is whole again, so a refresh that fails is not started anew
  // on every frame.
  if (damage_refresh_ || API::fetching) return;
  damage_refresh_ = true;
  engine::Log::Error("BBDD: the catalogue file met damage; it is fetched again");
  Refresh();
}

void BBDD::OnDestroy() {
  Component::OnDestroy();
  // Each call removes one subscription, and several refreshes may be pending, so it repeats until
  // none is left holding `this`.
  while (API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this))) {
  }
}

void BBDD::Refresh() {
  if (tapadillo != nullptr) tapadillo->SetActive(true);
  // Subscribed before the start, so that a refresh ending at once is still heard.
  API::OnRefreshCompleted.Subscribe([this](bool b) { OnRefreshCompleted(b); }, this);
  API::Refresh();
}

void BBDD::OnRefreshCompleted(bool b) {
  API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this));
  // A bootstrap object on its way out neither reports nor touches the screens.
  if (IsDestroyed()) return;
  if (!b) {
    engine::Log::Error("ERROR");
    return;
  }
  engine::Log::Info("BBDD Actualizada");
  if (tapadillo != nullptr) tapadillo->SetActive(false);
  onCatalogueReloaded.Raise(mainScrollerController);
}

void BBDD::Init() {
  const int version = PlayerData::DatabaseVersion();
  if (version > 0 && version < CURRENTDATABASEVERSION) {
    store::TransactionGuard transaction(Store().database());
    // The upgrade steps from `version` to CURRENTDATABASEVERSION go here, oldest first. Version 1
    // has none.
    transaction.Commit();
  }
  // Each write syncs the preference file to disk: an unchanged version is not written again.
  if (version != CURRENTDATABASEVERSION) PlayerData::SetDatabaseVersion(CURRENTDATABASEVERSION);
}

}  // namespace vitrina
