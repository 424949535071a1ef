/*
 * Translates SDL's event queue into the runtime's pointer, key and text input. Poll first brings
 * SDL's text input in line with the focused field, then drains the queue through Handle. Pointer
 * positions pass through the renderer's window mapping before they are queued. Button, finger,
 * quit and window state outlives a single poll, because a press, its moves and its release can
 * arrive in different frames.
 */
#include "platform/render/SdlInput.h"

#include <algorithm>

#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlEventWait.h"
#include "platform/ui/TextInput.h"

namespace vitrina::render {

using engine::PointerSample;

SdlInput::SdlInput(engine::Runtime& runtime, const Renderer& renderer) : runtime_(runtime), renderer_(renderer) {
  // Text input runs only while a text field has the focus.
  SDL_StopTextInput();
  // Headless, no SDL wait is installed and the runtime's idle wait is left as it was.
  if (!renderer.context().headless()) wait_ = std::make_unique<SdlEventWait>(runtime);
}

// Defined here because the header only forward-declares SdlEventWait, and deleting wait_ needs the
// complete type.
SdlInput::~SdlInput() = default;

void SdlInput::Poll() {
  // Typed text goes to the focused field; SDL takes it (and shows an on-screen keyboard where there
  // is one) only while a field has the focus.
  const bool wanted = ui::TextInput::Focused() != nullptr;
  // SDL is called only when its state differs from the focus, so text input is not restarted in
  // every frame.
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) wanted ? SDL_StartTextInput() : SDL_StopTextInput();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event);
}

// SDL gives finger positions as fractions of the window, so they are scaled to window pixels
// first: 0.5 across a 1280-wide window is 640.
engine::Vec2 SdlInput::FingerPosition(const SDL_TouchFingerEvent& finger) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(renderer_.context().window(), &w, &h);
  return renderer_.WindowToScreen(finger.x * static_cast<float>(w), finger.y * static_cast<float>(h));
}

void SdlInput::Handle(const SDL_Event& event) {
  engine::Input& input = runtime_.input();
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        // Several such events before the next TakeWindowChanged collapse into one request.
        case SDL_WINDOWEVENT_SIZE_CHANGED: windowChanged_ = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Leaving before mouseDown_ is touched means that releasing another button does not end a
      // left-button drag.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
      input.QueuePointer({mouseDown_ ? PointerSample::Phase::Down : PointerSample::Phase::Up, -1,
                          renderer_.WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
      break;
    case SDL_MOUSEMOTION:
      // Movement with no button held is hover and is not queued.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      input.QueuePointer({PointerSample::Phase::Move, -1,
                          renderer_.WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
      break;
    case SDL_FINGERDOWN: {
      // Takes the lowest number not in use: with 0 and 1 down, lifting 0 gives the next finger 0
      // again, while the other keeps 1.
      int id = 0;
      while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
      fingers_[event.tfinger.fingerId] = id;
      input.QueuePointer({PointerSample::Phase::Down, id, FingerPosition(event.tfinger)});
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto it = fingers_.find(event.tfinger.fingerId);
      // A finger with no recorded press has no pointer number, so its event is dropped.
      if (it == fingers_.end()) break;
      const bool up = event.type == SDL_FINGERUP;
      input.QueuePointer({up ? PointerSample::Phase::Up : PointerSample::Phase::Move, it->second, FingerPosition(event.tfinger)});
      // Erased only after the release is queued, since that reads the number through the iterator;
      // this frees the number for reuse.
      if (up) fingers_.erase(it);
      break;
    }
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) input.QueueBackKey();
      break;
    case SDL_KEYDOWN:
      // Editing keys produce no SDL_TEXTINPUT event, so they are taken from key presses, which
      // also repeat while a key is held.
      if (SDL_IsTextInputActive() == SDL_TRUE) {
        using Key = engine::TextInputEvent::Key;
        switch (event.key.keysym.sym) {
          case SDLK_BACKSPACE: input.QueueEditKey(Key::Backspace); break;
          case SDLK_DELETE: input.QueueEditKey(Key::Delete); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: input.QueueEditKey(Key::Enter); break;
          case SDLK_LEFT: input.QueueEditKey(Key::Left); break;
          case SDLK_RIGHT: input.QueueEditKey(Key::Right); break;
          case SDLK_HOME: input.QueueEditKey(Key::Home); break;
          case SDLK_END: input.QueueEditKey(Key::End); break;
          default: break;
        }
      }
      break;
    case SDL_TEXTINPUT:
      input.QueueText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      input.QueueComposition(event.edit.text);
      break;
    default:
      break;
  }
}

}  // namespace vitrina::render
