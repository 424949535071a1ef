#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

namespace ui {
class Toggle;
}

// The push-notification switch, kept in the stored settings. The identifiers of the outside
// push service are kept for when a service is wired; nothing registers with it yet.
// UI thread only.
class PushNotifications : public engine::Component {
 public:
  static constexpr const char* kAppId = "6d0f1a5e-3c2b-4f8e-9a71-2b4c5d6e7f80";
  static constexpr const char* kSenderId = "4159263780123";

  // Set by the screen construction: the switch on the contact page. Its start step shows the
  // stored value on it, and every change of the switch is stored at once.
  ui::Toggle* toggle = nullptr;

  // PlayerData::PushNotificationsEnabled: true until written.
  static bool Enabled();
  static void SetEnabled(bool value);

 protected:
  void Start() override;
};

}  // namespace vitrina
