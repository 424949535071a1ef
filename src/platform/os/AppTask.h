#pragma once

#include <functional>

namespace vitrina::os {

// The app's task as the operating system sees it. A phone moves the task behind the others
// without ending it; on the desktop the window backend does the nearest thing (it minimises the
// window) and headless runs only say so in the log. The app keeps running and keeps its state
// either way. UI thread only.
class AppTask {
 public:
  using Backend = std::function<void()>;

  AppTask() = delete;

  // Sends the app to the background: runs the backend when one is set, otherwise writes one
  // information line. Never ends the process.
  static void MoveTaskToBack();

  // Set by the window owner when it opens its window, cleared (empty) when it closes it. Returns
  // the backend it replaces.
  static Backend SetBackend(Backend backend);
};

}  // namespace vitrina::os
