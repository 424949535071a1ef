#include "account/PushNotifications.h"

#include "account/PlayerData.h"
#include "platform/ui/Toggle.h"

namespace vitrina {

bool PushNotifications::Enabled() { return PlayerData::PushNotificationsEnabled(); }

void PushNotifications::SetEnabled(bool value) { PlayerData::SetPushNotificationsEnabled(value); }

void PushNotifications::Start() {
  if (toggle == nullptr) return;
  toggle->SetIsOnWithoutNotify(Enabled());
  // The handler holds nothing of this component, so it may outlive it.
  toggle->onValueChanged.Subscribe([](bool on) { SetEnabled(on); }, this);
}

}  // namespace vitrina
