#pragma once

#include "navigation/SubActivity.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

class NavigationActivity;
class RubricSelector;
class ScrollerController;
struct Video;

// The main menu area, the default area of the navigation activity: it (re)starts the video list
// when shown, opens the player for a chosen video and closes an open drawer on back. Its element
// also carries the video list's ScrollerController. UI thread only.
class MainMenuManager : public SubActivity {
 public:
  // Set by the screen construction.
  NavigationActivity* nav = nullptr;
  RubricSelector* rSelector = nullptr;

  // The one MainMenuManager of the loaded screen, found on first use (inactive elements included)
  // and cached until it is destroyed. Null when there is none.
  static MainMenuManager* Instance();

  // The video list's Init, the screen sleeping as the system says, then the default page.
  void ShowDefaultSection() override;
  // Shown at once (b true): the screen sleeping as the system says and the video list's Init
  // first; then the SubActivity step.
  void InstantShow(bool b) override;
  // Opens the player area for `s`: the login overlay instead when no one has signed in before
  // (which never happens: LoggedInBefore reads true); otherwise the player area takes the video
  // and the shell's current section, the navigation activity, pushes area 1.
  void _GoToSong(const Video& s);
  // The loaded screen's main menu opens `s` (_GoToSong); nothing when there is none. What a video
  // cell's tap does on the main screen and on the live panel (VideoCell::onTap).
  static void OpenVideo(const Video& s);
  // Closes an open drawer and ends the request; otherwise the SubActivity back.
  void Back() override;

 protected:
  // Leaves full screen and locks the screen to portrait; when the store already holds rubrics, the
  // bar, the drawer and the video list are built from it at once.
  void Start() override;

 private:
  ScrollerController* Scroller() const;
  void KeepSystemSleep();

  static engine::SingleInstance<MainMenuManager> cached_;
};

}  // namespace vitrina
