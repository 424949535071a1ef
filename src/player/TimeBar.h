#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

namespace ui {
class Slider;
class Text;
}  // namespace ui

// A small stand-alone time bar: a slider and two labels. Nothing in the app calls it; a screen
// layout may bind its operations. UI thread only.
class TimeBar : public engine::Component {
 public:
  // Set by the screen construction.
  ui::Slider* m_srcSlider = nullptr;
  ui::Text* currentSongTime = nullptr;
  ui::Text* songTime = nullptr;

  // songTime reads "0".
  void SetVideoTime();
  void PlaySongBar(bool value) { playingSong = value; }
  // The slider at 0 and currentSongTime reading "00:00".
  void Reset();
  bool playing() const { return playingSong; }

 protected:
  // While playing: the slider at 0 and currentSongTime empty, every frame.
  void Update() override;

 private:
  bool playingSong = false;
};

}  // namespace vitrina
