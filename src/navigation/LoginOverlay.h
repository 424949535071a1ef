#pragma once

namespace vitrina {

namespace engine {
class Element;
}

// What the screen shell and the main menu need of the login screen, an overlay above the whole
// screen tree: its splash and content elements, its own back handling and showing it. The login
// screen derives from it; a screen without one simply has no login overlay, and the shell's
// login steps then see nothing. Implemented by a component. UI thread only.
class LoginOverlay {
 public:
  virtual ~LoginOverlay() = default;

  // The overlay among the live runtime's loaded components (inactive elements included), looked
  // up at each call. Null when the screen has none.
  static LoginOverlay* Find();

  // The full-screen splash of a silent sign-in, and the root of the whole overlay (active means
  // shown). Either may be null.
  virtual engine::Element* SplashScreen() const = 0;
  virtual engine::Element* Content() const = 0;
  // The overlay's own back handling, for a back key released while its content is shown.
  virtual void _BACKPRESSED() = 0;
  // Shows (true) or hides the overlay.
  virtual void Show(bool b) = 0;
};

}  // namespace vitrina
