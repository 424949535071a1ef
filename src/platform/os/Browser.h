#pragma once

#include <functional>
#include <string>

namespace vitrina::os {

// Opening an address in the browser, or in the app that handles it; the app keeps running
// underneath. UI thread only.
class Browser {
 public:
  using Opener = std::function<void(const std::string& address)>;

  Browser() = delete;

  // Hands `address` to the opener when one is set and returns at once; without one (a headless
  // run) writes one information line naming the address. An address the system cannot handle
  // does nothing visible; nothing is reported to the caller.
  static void OpenURL(const std::string& address);

  // Set by the window owner when the app has a desktop to open addresses on; empty: none.
  // Returns the opener it replaces.
  static Opener SetOpener(Opener opener);

  // The desktop's opener: starts `program` (found on PATH) with the address as its one argument,
  // without a shell, and does not wait for it; the finished child is reaped in the background.
  // A program that cannot be started is one error line.
  static Opener SystemOpener(std::string program = "xdg-open");
};

}  // namespace vitrina::os
