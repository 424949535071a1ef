/*
 * Writes fixed values to a slider and two labels, skipping a widget that is null. While the
 * playing flag is set, Update overwrites on the next frame what Reset has shown.
 */
#include "player/TimeBar.h"

#include <cstdio>

#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vitrina {

void TimeBar::SetVideoTime() {
  if (songTime != nullptr) songTime->SetText("0");
}

void TimeBar::Reset() {
  if (m_srcSlider != nullptr) m_srcSlider->SetValue(0);
  if (currentSongTime != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", 0, 0);
    currentSongTime->SetText(text);
  }
}

void TimeBar::Update() {
  Component::Update();
  if (!playingSong) return;
  if (m_srcSlider != nullptr) m_srcSlider->SetValue(0);
  if (currentSongTime != nullptr) currentSongTime->SetText("");
}

}  // namespace vitrina
