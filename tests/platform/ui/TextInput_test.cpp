/*
 * Feeds taps, text, edit keys and compositions to two text fields and checks their text, caret and
 * focus. Input is queued on the runtime and reaches the focused field when the next frame runs, so
 * each helper queues and then steps. At most one field has the focus, which is kept outside the
 * fields and read through a static call. Both fields write their change and end events to one
 * journal, whose order the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextInput.h"

namespace vitrina::ui {
namespace {

using engine::PointerSample;
using Key = engine::TextInputEvent::Key;

class TextInputTest : public ::testing::Test {
 protected:
  // Load runs its callback before it returns, so both pointers are set when the loop below
  // subscribes. The fields lie apart, at heights 1000 to 1100 and 800 to 900, so a tap at 1050 or
  // 850 hits exactly one of them.
  TextInputTest() {
    EventSystem::Install(runtime);
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& canvas = s.CreateRoot("canvas");
      canvas.SetRect({0, 0, 720, 1280});
      engine::Element& a = canvas.CreateChild("user");
      a.SetRect({0, 1000, 720, 100});
      user = &a.AddComponent<TextInput>();
      engine::Element& b = canvas.CreateChild("password");
      b.SetRect({0, 800, 720, 100});
      password = &b.AddComponent<TextInput>();
    });
    for (TextInput* field : {user, password}) {
      // The field pointer is captured by value, since the loop variable is gone by the time an
      // event arrives.
      field->onValueChanged.Subscribe([this, field](const std::string& t) { journal.push_back(field->element().name() + " changed " + t); });
      field->onEndEdit.Subscribe([this, field](const std::string& t) { journal.push_back(field->element().name() + " ended " + t); });
    }
  }
  void Tap(engine::Vec2 at) {
    runtime.input().QueuePointer({PointerSample::Phase::Down, 0, at});
    runtime.input().QueuePointer({PointerSample::Phase::Up, 0, at});
    runtime.Step();
  }
  void Type(const std::string& text) {
    runtime.input().QueueText(text);
    runtime.Step();
  }
  void Press(Key key) {
    runtime.input().QueueEditKey(key);
    runtime.Step();
  }

  std::vector<std::string> journal;  // outlives the runtime, whose fields end their editing
  engine::Runtime runtime;
  TextInput* user = nullptr;
  TextInput* password = nullptr;
};

TEST_F(TextInputTest, ATapFocusesTheFieldThatThenTakesTypedTextUntilEnter) {
  // Text typed without a focused field is dropped, not kept for the field focused next; the
  // journal below has no entry for it.
  Type("lost");  // nothing is focused yet
  EXPECT_EQ(user->text(), "");
  EXPECT_EQ(TextInput::Focused(), nullptr);

  Tap({100, 1050});
  EXPECT_TRUE(user->isFocused());
  Type("Ma");
  Type("ñ");
  Press(Key::Left);
  Type("í");  // inserted at the caret, a character (two bytes) at a time
  EXPECT_EQ(user->text(), "Maíñ");
  Press(Key::Backspace);  // removes "í", not half of it
  Press(Key::Delete);     // removes "ñ"
  Press(Key::End);
  Type("\tx\n");  // control characters are dropped
  Press(Key::Enter);
  EXPECT_FALSE(user->isFocused());
  Type("after");
  EXPECT_EQ(user->text(), "Max");
  // Each typed string or removing key gives one entry, however many characters it changes; moving
  // the caret gives none.
  EXPECT_EQ(journal, (std::vector<std::string>{"user changed Ma", "user changed Mañ", "user changed Maíñ",
                                               "user changed Mañ", "user changed Ma", "user changed Max",
                                               "user ended Max"}));
}

TEST_F(TextInputTest, FocusLeavesOnAPressElsewhereAndOnlyOneFieldHoldsIt) {
  Tap({100, 1050});
  Tap({100, 850});  // the other field takes the focus; the first one's editing ends
  EXPECT_TRUE(password->isFocused());
  EXPECT_FALSE(user->isFocused());
  Tap({100, 100});  // empty canvas
  EXPECT_EQ(TextInput::Focused(), nullptr);
  Tap({100, 850});
  // Deactivating the element ends the editing at once, without a frame in between.
  password->element().SetActive(false);
  EXPECT_EQ(TextInput::Focused(), nullptr);
  // Editing that ends without a change still reports its end, here with an empty text.
  EXPECT_EQ(journal, (std::vector<std::string>{"user ended ", "password ended ", "password ended "}));

  user->SetInteractable(false);
  Tap({100, 1050});
  EXPECT_FALSE(user->isFocused());
}

TEST_F(TextInputTest, ACompositionShowsAtTheCaretUntilItIsCommitted) {
  user->SetText("ab");
  Tap({100, 1050});
  // The tap left the caret after "ab", so one step left puts it between the two letters.
  Press(Key::Left);
  runtime.input().QueueComposition("´");
  runtime.Step();
  EXPECT_EQ(user->text(), "ab");
  EXPECT_EQ(user->displayText(), "a´b");
  // The caret is a byte offset into the shown text, behind the composition: one byte for "a" and
  // two for the accent make 3.
  EXPECT_EQ(user->displayCaret(), std::string("a´").size());
  EXPECT_FALSE(user->showsPlaceholder());
  // The composition is emptied before the text is queued, and one frame handles both, so the
  // accent and the finished letter are not shown together.
  runtime.input().QueueComposition("");
  runtime.input().QueueText("é");
  runtime.Step();
  EXPECT_EQ(user->displayText(), "aéb");
  EXPECT_EQ(user->composition(), "");
}

TEST_F(TextInputTest, TheLimitCutsTextAndThePasswordModeShowsBullets) {
  // The limit counts characters, not bytes: "seño" is four characters in five bytes.
  user->SetCharacterLimit(4);
  user->SetText("señores");
  EXPECT_EQ(user->text(), "seño");
  Tap({100, 1050});
  Type("x");
  EXPECT_EQ(user->text(), "seño");
  Press(Key::Backspace);
  Type("rita");  // cut to the one character left
  EXPECT_EQ(user->text(), "señr");

  password->SetPlaceholder("Contraseña");
  EXPECT_TRUE(password->showsPlaceholder());
  EXPECT_EQ(password->displayText(), "");
  password->SetPassword(true);
  password->SetText("ñu1");
  // One bullet for each character: "ñu1" has four bytes but shows three bullets.
  EXPECT_EQ(password->displayText(), "\u2022\u2022\u2022");
  EXPECT_FALSE(password->showsPlaceholder());
}

}  // namespace
}  // namespace vitrina::ui
