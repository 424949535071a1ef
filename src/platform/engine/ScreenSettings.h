#pragma once

namespace vitrina::engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The display settings the app asks for. A window backend applies them; headless runs only keep them.
struct ScreenSettings {
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;

  int width = 720;
  int height = 1280;
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  bool fullScreen = false;
  int sleepTimeout = kSystemSleepSetting;
  bool multiTouchEnabled = true;
  // Frames per second the real-clock loop aims at; 0 or less means the platform default (60).
  int targetFrameRate = -1;
};

}  // namespace vitrina::engine
