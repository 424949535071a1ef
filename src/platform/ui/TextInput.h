#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Event.h"
#include "platform/engine/Input.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace vitrina::ui {

// A one-line text input field. Its text is what the user typed or what code set; while it is not
// interactable the user cannot change it. UI thread only.
//
// Editing: a tap focuses the field (one field of the runtime holds the focus at a time, see
// Focused); the renderer then takes text input and draws the caret. The focused field takes the
// frame's text input events (engine::Input): committed text is inserted at the caret, a
// composition in progress is shown at the caret without being part of the text, Backspace and
// Delete remove the character before or after the caret, Left, Right, Home and End move it.
// Characters are UTF-8 code points; the text never holds more than `characterLimit` of them
// (0: no limit), inserted text is cut at the limit and control characters are dropped.
// onValueChanged is raised with the text after every change made by the user or by SetText;
// onEndEdit is raised with the text when editing ends, on Enter or when the focus leaves (a press
// elsewhere, another field taking it, the field disabled or destroyed).
class TextInput : public Selectable, public IPointerClickHandler {
 public:
  static constexpr const char* kPasswordBullet = "\u2022";

  engine::Event<const std::string&> onValueChanged;
  engine::Event<const std::string&> onEndEdit;
  // Drawn over the field's own background: the text and caret, and the placeholder.
  engine::Color textColor{0.1f, 0.1f, 0.12f, 1};
  engine::Color placeholderColor{0.45f, 0.45f, 0.5f, 1};

  const std::string& text() const { return text_; }
  // Cut to the limit; the caret goes to the end. Raises onValueChanged when the text changes.
  void SetText(std::string text);

  // The text shown when the field is empty and nothing is being composed.
  const std::string& placeholder() const { return placeholder_; }
  void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }
  int characterLimit() const { return characterLimit_; }
  // Values of 0 or less mean no limit. Cuts the current text to the new limit.
  void SetCharacterLimit(int limit);
  // A password field shows one bullet for every character.
  bool password() const { return password_; }
  void SetPassword(bool on) { password_ = on; }

  // What the field draws: the text with the composition at the caret, as bullets in password mode;
  // empty while showsPlaceholder().
  std::string displayText() const;
  bool showsPlaceholder() const { return text_.empty() && composition_.empty(); }
  // The caret as a byte offset into displayText().
  std::size_t displayCaret() const;
  // The caret as a byte offset into text(), on a character boundary.
  std::size_t caret() const { return caret_; }
  const std::string& composition() const { return composition_; }

  bool isFocused() const;
  // The focused field of the live runtime, or null.
  static TextInput* Focused();
  // Takes the focus (ending another field's editing first). Ignored while not interactable.
  void Focus();
  // Ends editing: drops the composition, raises onEndEdit, leaves the focus. Nothing when not focused.
  void EndEdit();

  // The focused field's share of the frame's keyboard input.
  void HandleTextEvent(const engine::TextInputEvent& event);

  void OnPointerClick(PointerEvent& event) override;

 protected:
  void OnDisable() override;

 private:
  void Insert(const std::string& utf8);
  void Changed();

  std::string text_;
  std::string placeholder_;
  std::string composition_;
  std::size_t caret_ = 0;
  int characterLimit_ = 0;
  bool password_ = false;
};

}  // namespace vitrina::ui
