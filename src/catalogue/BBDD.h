#pragma once

#include "catalogue/SQLManager.h"
#include "platform/engine/Component.h"

namespace vitrina {

// The catalogue store's bootstrap component, on the same element as the SQLManager it makes the
// store of the process. The first BBDD to be created takes ownership: it registers its element's
// SQLManager, keeps its element across screen reloads and runs the version step; a later BBDD on
// another element destroys its own element. Its start step and the start-up refresh (Refresh,
// OnRefreshCompleted, the cover object and the video list that a refresh reloads) belong with the
// catalogue refresh. UI thread only.
class BBDD : public engine::Component {
 public:
  // The database version that this build brings the catalogue file to.
  static constexpr int CURRENTDATABASEVERSION = 1;

  // The SQLManager of the process: the registered one, or else the first one found in the
  // current runtime's screen, which is then registered and kept across reloads. Null when there
  // is none.
  static SQLManager* Instance();
  // Instance(), or std::runtime_error when there is none: what every record operation uses.
  static SQLManager& Store();

  // The version step: brings the catalogue file from the stored PlayerData::DatabaseVersion to
  // CURRENTDATABASEVERSION inside one transaction (a fresh install, version 0, skips it), then
  // stores CURRENTDATABASEVERSION. Running it again changes nothing. Throws when the store or the
  // settings fail.
  void Init();

 protected:
  void Awake() override;

 private:
  // The registered store. It reads as unset once that SQLManager has been destroyed, so a later
  // screen or runtime never sees a dangling store.
  static engine::WeakRef<SQLManager> _instance;
};

}  // namespace vitrina
