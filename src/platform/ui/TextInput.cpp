/*
 * Edits one line of UTF-8 text held in text_, with caret_ as a byte offset into it.
 * HandleTextEvent routes committed text to Insert, keeps a composition apart from the text, and
 * applies the editing keys. Edits store text and caret first and then call Changed, so handlers
 * see the finished state. The focus itself is kept by the EventSystem, and Focus and EndEdit hand
 * it over.
 */
#include "platform/ui/TextInput.h"

#include "platform/engine/Element.h"
#include "platform/ui/EventSystem.h"

namespace vitrina::ui {

namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character; the others start one.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t CountCharacters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

// Steps back over continuation bytes to the start of the character before `at`, so the caret never
// lands inside one.
std::size_t PreviousBoundary(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(static_cast<unsigned char>(text[at]))) --at;
  return at;
}

std::size_t NextBoundary(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// The first `limit` characters of `text` (all of it when limit is 0 or less).
std::string FirstCharacters(const std::string& text, long long limit) {
  if (limit <= 0) return text;
  std::size_t end = 0;
  for (long long n = 0; n < limit && end < text.size(); ++n) end = NextBoundary(text, end);
  return text.substr(0, end);
}

// Drops control characters (line breaks, tabs...): the field holds one line.
std::string Printable(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Filtering single bytes can't damage longer characters, since all their bytes are 0x80 or
    // above.
    if (byte >= 0x20 && byte != 0x7F) out.push_back(c);
  }
  return out;
}

std::string Bullets(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += TextInput::kPasswordBullet;
  return out;
}

}  // namespace

void TextInput::SetText(std::string text) {
  // Control characters go first so that they don't use up the limit.
  std::string cut = FirstCharacters(Printable(text), characterLimit_);
  caret_ = cut.size();
  if (cut == text_) return;
  text_ = std::move(cut);
  Changed();
}

void TextInput::SetCharacterLimit(int limit) {
  characterLimit_ = limit > 0 ? limit : 0;
  if (characterLimit_ > 0 && CountCharacters(text_) > static_cast<std::size_t>(characterLimit_)) {
    text_ = FirstCharacters(text_, characterLimit_);
    // The new end is a character boundary, so a caret beyond it can move there.
    caret_ = std::min(caret_, text_.size());
    Changed();
  }
}

std::string TextInput::displayText() const {
  // Relies on caret_ never exceeding the text's size, as substr throws beyond it.
  const std::string shown = text_.substr(0, caret_) + composition_ + text_.substr(caret_);
  return password_ ? Bullets(CountCharacters(shown)) : shown;
}

std::size_t TextInput::displayCaret() const {
  const std::string before = text_.substr(0, caret_) + composition_;
  // Each character is drawn as one bullet, so two characters before the caret and a three-byte
  // bullet give offset 6, whatever the characters' own lengths.
  return password_ ? CountCharacters(before) * std::char_traits<char>::length(kPasswordBullet) : before.size();
}

bool TextInput::isFocused() const { return Focused() == this; }

TextInput* TextInput::Focused() {
  EventSystem* events = EventSystem::Current();
  return events != nullptr ? events->focusedInput() : nullptr;
}

void TextInput::Focus() {
  if (!IsInteractable() || isFocused()) return;
  // Must come before the new focus is set, because EndEdit does nothing for a field that isn't
  // focused.
  if (TextInput* previous = Focused()) previous->EndEdit();
  EventSystem::Install(runtime()).SetFocusedInput(this);
}

void TextInput::EndEdit() {
  if (!isFocused()) return;
  composition_.clear();
  // The focus is released before the event, so a handler may focus another field, and a nested
  // EndEdit returns at once.
  if (EventSystem* events = EventSystem::Current()) events->SetFocusedInput(nullptr);
  onEndEdit.Raise(text_);
}

void TextInput::OnPointerClick(PointerEvent&) { Focus(); }

void TextInput::OnDisable() {
  Selectable::OnDisable();
  EndEdit();
}

void TextInput::Insert(const std::string& utf8) {
  std::string piece = Printable(utf8);
  if (characterLimit_ > 0) {
    const std::size_t have = CountCharacters(text_);
    const long long room = static_cast<long long>(characterLimit_) - static_cast<long long>(have);
    // FirstCharacters reads 0 as no limit, so a full field has to stop here or the whole piece
    // would go in. With a limit of 5 and 3 characters present, "abcd" is cut to "ab".
    if (room <= 0) return;
    piece = FirstCharacters(piece, room);
  }
  if (piece.empty()) return;
  text_.insert(caret_, piece);
  caret_ += piece.size();
  Changed();
}

void TextInput::HandleTextEvent(const engine::TextInputEvent& event) {
  if (!isFocused() || !IsInteractable()) return;
  using Key = engine::TextInputEvent::Key;
  switch (event.kind) {
    case engine::TextInputEvent::Kind::Text:
      // The committed text replaces the composition; clearing it first keeps a change handler from
      // seeing both in displayText.
      composition_.clear();
      Insert(event.text);
      return;
    case engine::TextInputEvent::Kind::Composition:
      composition_ = Printable(event.text);
      return;
    case engine::TextInputEvent::Kind::Key:
      break;
  }
  switch (event.key) {
    case Key::Backspace:
      if (caret_ > 0) {
        const std::size_t from = PreviousBoundary(text_, caret_);
        // Removes the whole character: for a two-byte "é" both bytes go.
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
      }
      break;
    case Key::Delete:
      if (caret_ < text_.size()) {
        text_.erase(caret_, NextBoundary(text_, caret_) - caret_);
        Changed();
      }
      break;
    case Key::Left:
      caret_ = PreviousBoundary(text_, caret_);
      break;
    case Key::Right:
      caret_ = NextBoundary(text_, caret_);
      break;
    case Key::Home:
      caret_ = 0;
      break;
    case Key::End:
      caret_ = text_.size();
      break;
    case Key::Enter:
      EndEdit();
      break;
  }
}

void TextInput::Changed() { onValueChanged.Raise(text_); }

}  // namespace vitrina::ui
