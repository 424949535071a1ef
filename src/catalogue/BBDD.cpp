/*
 * Keeps one SQLManager registered for the process and refreshes the catalogue at start-up. Awake
 * claims the store or destroys a duplicate element, and Start launches the refresh. Its end comes
 * back through API::OnRefreshCompleted, where success hides the cover and raises
 * onCatalogueReloaded.
 */
#include "catalogue/BBDD.h"

#include <stdexcept>

#include "account/PlayerData.h"
#include "catalogue/API.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/store/TransactionGuard.h"

namespace vitrina {

engine::WeakRef<SQLManager> BBDD::_instance;

SQLManager* BBDD::Instance() {
  if (SQLManager* registered = _instance.Get()) return registered;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  SQLManager* found = runtime->screen().FindObjectOfType<SQLManager>();
  if (found == nullptr) return nullptr;
  _instance = found;
  runtime->screen().DontDestroyOnLoad(found->element());
  return found;
}

SQLManager& BBDD::Store() {
  SQLManager* store = Instance();
  if (store == nullptr) throw std::runtime_error("there is no catalogue store: no SQLManager is loaded");
  return *store;
}

void BBDD::Awake() {
  Component::Awake();
  SQLManager* own = element().GetComponent<SQLManager>();
  if (_instance.Get() == nullptr) {
    if (own == nullptr) engine::Log::Error("BBDD: the element \"" + element().name() + "\" has no SQLManager");
    _instance = own;
    screen().DontDestroyOnLoad(element());
    Init();
  } else if (_instance.Get() != own) {
    screen().Destroy(element());
  }
}

void BBDD::Start() {
  Component::Start();
  runtime().screenSettings().multiTouchEnabled = false;
  runtime().screenSettings().targetFrameRate = 60;
  // Needed when Instance() registered this element's SQLManager before Awake ran, since Awake then
  // skips the version step; otherwise repeating it changes nothing.
  Init();
  Refresh();
}

void BBDD::OnDestroy() {
  Component::OnDestroy();
  // Each Refresh adds a subscription, so two calls before an end leave two; the loop removes them
  // until none holds this pointer.
  while (API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this))) {
  }
}

void BBDD::Refresh() {
  if (tapadillo != nullptr) tapadillo->SetActive(true);
  // Subscribed first because API::Refresh can end inside the call, for example when a setting is
  // missing.
  API::OnRefreshCompleted.Subscribe([this](bool b) { OnRefreshCompleted(b); }, this);
  API::Refresh();
}

void BBDD::OnRefreshCompleted(bool b) {
  API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(this));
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
  // Reached only after a commit or when no upgrade is due, so a throw keeps the old number for
  // another attempt.
  PlayerData::SetDatabaseVersion(CURRENTDATABASEVERSION);
}

}  // namespace vitrina
