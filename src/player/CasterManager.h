#pragma once

namespace vitrina {

// Casting the screen: the app sends nothing to a cast device itself, it opens the system's cast
// settings screen (os::SystemSettings). UI thread only.
class CasterManager {
 public:
  CasterManager() = delete;
  static void Cast();
};

}  // namespace vitrina
