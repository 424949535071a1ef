#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <utility>

#include "platform/engine/Runtime.h"

namespace vitrina::render {

class Renderer;
class SdlEventWait;

// SDL's events as the runtime's input, polled once a frame in the input phase:
// - the mouse's left button as pointer -1 (mouse events SDL makes from touches are ignored), and
//   fingers as pointers 0, 1, ... in the order they came down (the runtime drops all but the first
//   when multi-touch is off); positions mapped from the window to screen pixels (Renderer);
// - Escape and the Android back key (SDLK_AC_BACK) as the back key, on release;
// - while a text field has the focus, SDL's text input: typed and composed text and the editing
//   keys (Backspace, Delete, Enter, arrows, Home, End) as the frame's text events;
// - closing the window as a quit request;
// - a window exposed, shown, restored or resized as a request to show the frame again
//   (TakeWindowChanged).
// In a window, the frame loop's wait between frames is SDL's (SdlEventWait), so that these events
// end it. UI thread only.
class SdlInput {
 public:
  SdlInput(engine::Runtime& runtime, const Renderer& renderer);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll();
  bool quitRequested() const { return quit_; }
  // True once after the window asked to be shown again.
  bool TakeWindowChanged() { return std::exchange(windowChanged_, false); }

 private:
  void Handle(const SDL_Event& event);
  engine::Vec2 FingerPosition(const SDL_TouchFingerEvent& finger) const;

  engine::Runtime& runtime_;
  const Renderer& renderer_;
  std::map<SDL_FingerID, int> fingers_;
  bool mouseDown_ = false;
  bool quit_ = false;
  bool windowChanged_ = false;
  std::unique_ptr<SdlEventWait> wait_;  // in a window only
};

}  // namespace vitrina::render
