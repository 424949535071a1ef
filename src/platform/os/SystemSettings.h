#pragma once

namespace vitrina::os {

// Screens of the operating system's own settings that the app opens. UI thread only.
class SystemSettings {
 public:
  SystemSettings() = delete;

  // Opens the system's cast (screen mirroring) settings screen, where the phone has one. The
  // desktop has no such screen: it writes one information line saying so and changes nothing.
  static void OpenCastSettings();
};

}  // namespace vitrina::os
