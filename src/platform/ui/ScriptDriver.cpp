/*
 * Carries out parsed commands a frame at a time. Tick runs in the input phase and hands the
 * current command to Run, whose answer says whether it needs another frame; Done moves on to the
 * next command and sets `step_` back to 0. What a command must remember between frames is held in
 * `step_`, `startedAt_` and `tapPoint_`. Failures go through Fail, which logs the line and
 * finishes the run, after which Tick does nothing more.
 */
#include "platform/ui/ScriptDriver.h"

#include <fstream>

#include "platform/engine/Element.h"
#include "platform/engine/FrameCapture.h"
#include "platform/engine/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

namespace vitrina::ui {

namespace {

using Kind = ScriptCommand::Kind;
using Phase = engine::PointerSample::Phase;

// The script's pointer: the first finger, so multi-touch settings never drop it.
constexpr int kPointer = 0;

}  // namespace

// The registered callback captures `this`, so the driver must stay at one address while it is
// registered. `refreshState` may be empty; WaitUntilRefreshed then fails its command.
ScriptDriver::ScriptDriver(engine::Runtime& runtime, std::vector<ScriptCommand> commands, RefreshState refreshState)
    : runtime_(runtime),
      commands_(std::move(commands)),
      refreshState_(std::move(refreshState)),
      system_(runtime.AddSystem(engine::FramePhase::Input, [this] { Tick(); })) {
  EventSystem::Install(runtime);
}

// The callback must not outlive the object it points to. The runtime therefore has to outlive the
// driver.
ScriptDriver::~ScriptDriver() { runtime_.RemoveSystem(system_); }

engine::Vec2 ScriptDriver::ToEngine(engine::Vec2 p) const {
  // On a screen 1000 high, a script y of 100 becomes 900; x is unchanged.
  return {p.x, static_cast<float>(runtime_.screenSettings().height) - p.y};
}

void ScriptDriver::QueuePointer(Phase phase, engine::Vec2 scriptPoint) {
  runtime_.input().QueuePointer({phase, kPointer, ToEngine(scriptPoint)});
}

void ScriptDriver::Finish(int status) {
  finished_ = true;
  exitStatus_ = status;
}

void ScriptDriver::Fail(const ScriptCommand& command, const std::string& reason) {
  engine::Log::Error("script line " + std::to_string(command.line) + ": " + reason);
  Finish(kExitScriptError);
}

void ScriptDriver::Tick() {
  // Once finished the system stays registered, but it asks for no more frames.
  if (finished_) return;
  // The script's commands count frames: each wants the next.
  runtime_.pacer().RequestNextFrame();
  // Reached in the frame after the last command ended, so input queued by that command has had its
  // own frame. An empty script finishes at the first tick.
  if (next_ >= commands_.size()) {
    Finish(0);
    return;
  }
  const ScriptCommand& command = commands_[next_];
  // Set before Run, so that a timed wait measures from its own first frame.
  if (step_ == 0) startedAt_ = runtime_.time().unscaledTime();
  const Progress progress = Run(command);
  ++step_;
  // A failed command reports Done as well; the test of `finished_` leaves `next_` on it.
  if (progress == Progress::Done && !finished_) {
    ++next_;
    step_ = 0;
  }
}

// Presses at step 0 and releases at step 1. The release uses the stored point, so both happen in
// the same place.
ScriptDriver::Progress ScriptDriver::Tap(engine::Vec2 scriptPoint) {
  if (step_ == 0) {
    tapPoint_ = scriptPoint;
    QueuePointer(Phase::Down, tapPoint_);
    return Progress::Continues;
  }
  QueuePointer(Phase::Up, tapPoint_);
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::TapElement(const ScriptCommand& command) {
  // The element is looked up only for the press; it may move or vanish before the release without
  // changing where that lands.
  if (step_ > 0) return Tap(tapPoint_);
  const bool byText = command.kind == Kind::TapText;
  bool found = false;
  for (const ScreenDump::Entry& entry : ScreenDump::Collect(runtime_)) {
    if (!entry.visible) continue;
    const engine::Element& e = *entry.element;
    bool match = false;
    if (byText) {
      const Text* text = e.GetComponent<Text>();
      const RichText* rich = e.GetComponent<RichText>();
      // The whole text must be equal, with case and blanks; part of a label does not match.
      match = (text != nullptr && text->text() == command.text) || (rich != nullptr && rich->visibleText() == command.text);
    } else {
      match = e.name() == command.text;
    }
    // Later entries are drawn on top: the last match is the topmost. Its visible part's centre
    // is tapped, so a half-scrolled-out cell is still hit.
    if (match) {
      found = true;
      tapPoint_ = entry.shown.Center();
    }
  }
  if (!found) {
    Fail(command, byText ? "no visible element shows the text \"" + command.text + "\""
                         : "no visible element is named \"" + command.text + "\"");
    return Progress::Done;
  }
  // `step_` is 0 here, so the press is queued in the very frame the element was found.
  return Tap(tapPoint_);
}

ScriptDriver::Progress ScriptDriver::WaitUntilRefreshed(const ScriptCommand& command) {
  // Calling an empty std::function would throw, hence the test before the call.
  const std::optional<bool> state = refreshState_ ? refreshState_() : std::nullopt;
  if (!refreshState_) {
    Fail(command, "this run has no catalogue refresh to wait for");
    return Progress::Done;
  }
  // A failed refresh ends the wait as a success does, and the script goes on. This is tested
  // before the time limit, so a refresh that ends late in the last frame still counts.
  if (state.has_value()) {
    engine::Log::Info("script line " + std::to_string(command.line) + ": the catalogue refresh " +
                      (*state ? "succeeded" : "failed"));
    return Progress::Done;
  }
  if (runtime_.time().unscaledTime() - startedAt_ > kRefreshWaitSeconds) {
    Fail(command, "the catalogue refresh had not ended after " + std::to_string(static_cast<int>(kRefreshWaitSeconds)) + " s");
    return Progress::Done;
  }
  return Progress::Continues;
}

// Callers test their own condition first and come here only when it does not hold. `what` is the
// start of the error, which goes on with " after 60 s".
ScriptDriver::Progress ScriptDriver::WaitLimit(const ScriptCommand& command, const std::string& what) {
  if (runtime_.time().unscaledTime() - startedAt_ <= kVisibleWaitSeconds) return Progress::Continues;
  Fail(command, what + " after " + std::to_string(static_cast<int>(kVisibleWaitSeconds)) + " s");
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::WaitUntilVisible(const ScriptCommand& command) {
  for (const ScreenDump::Entry& entry : ScreenDump::Collect(runtime_)) {
    // Any visible element of that name will do, even if an earlier one of the same name is hidden.
    if (entry.visible && entry.element->name() == command.text) return Progress::Done;
  }
  return WaitLimit(command, "no element named \"" + command.text + "\" was visible");
}

ScriptDriver::Progress ScriptDriver::WaitWhileText(const ScriptCommand& command) {
  for (const ScreenDump::Entry& entry : ScreenDump::Collect(runtime_)) {
    // Visibility is not asked for here, so the label of a hidden element counts too.
    if (entry.element->name() != command.text) continue;
    const Text* label = entry.element->GetComponent<Text>();
    // A first match without a Text component keeps the wait going, as does one that still reads
    // the old text; the break keeps later elements of that name from deciding.
    if (label != nullptr && label->text() != command.shown) return Progress::Done;
    break;
  }
  return WaitLimit(command, "\"" + command.text + "\" still read \"" + command.shown + "\"");
}

ScriptDriver::Progress ScriptDriver::Run(const ScriptCommand& command) {
  switch (command.kind) {
    case Kind::Invalid:
      Fail(command, command.text);
      return Progress::Done;
    case Kind::Wait:
      // `step_` counts the frames before this one: wait 3 goes on at steps 0 and 1 and is done at
      // 2. Both 0 and 1 take a single frame.
      return step_ + 1 >= static_cast<int>(command.numbers[0]) ? Progress::Done : Progress::Continues;
    case Kind::WaitUntilRefreshed:
      return WaitUntilRefreshed(command);
    case Kind::WaitUntilVisible:
      return WaitUntilVisible(command);
    case Kind::WaitWhileText:
      return WaitWhileText(command);
    case Kind::Tap:
      return Tap({command.numbers[0], command.numbers[1]});
    case Kind::TapText:
    case Kind::TapName:
      return TapElement(command);
    case Kind::Drag: {
      const engine::Vec2 from{command.numbers[0], command.numbers[1]};
      const engine::Vec2 to{command.numbers[2], command.numbers[3]};
      // The parser refuses 0, so the division below is sound. With 12 frames the press is step 0,
      // the moves are steps 1 to 12 and the release is step 13. Going from x 100 to 220, step 3
      // lies at 130 and step 12 exactly at the end.
      const int frames = static_cast<int>(command.numbers[4]);
      if (step_ == 0) {
        QueuePointer(Phase::Down, from);
      } else if (step_ <= frames) {
        QueuePointer(Phase::Move, from + (to - from) * (static_cast<float>(step_) / static_cast<float>(frames)));
      } else {
        QueuePointer(Phase::Up, to);
        return Progress::Done;
      }
      return Progress::Continues;
    }
    case Kind::Back:
      runtime_.input().QueueBackKey();
      return Progress::Done;
    case Kind::Type:
      // Text is queued only when a field has the focus to take it; otherwise the script fails
      // here.
      if (TextInput::Focused() == nullptr) {
        Fail(command, "type: no text field has the focus");
      } else {
        runtime_.input().QueueText(command.text);
      }
      return Progress::Done;
    case Kind::Screenshot: {
      engine::FrameCapture* capture = runtime_.Service<engine::FrameCapture>();
      std::string error;
      // The service may be absent, in which case the command fails rather than being skipped.
      if (capture == nullptr) {
        Fail(command, "screenshot " + command.text + ": this run draws no frames to capture");
      } else if (!capture->WritePng(command.text, error)) {
        Fail(command, "screenshot " + command.text + ": " + error);
      }
      return Progress::Done;
    }
    case Kind::Dump: {
      std::ofstream file(command.text, std::ios::binary | std::ios::trunc);
      if (file) file << ScreenDump::ToJson(runtime_) << '\n';
      // Closing flushes what is still buffered, so a write that fails only then is seen by the
      // test below. A file that never opened fails the same test.
      file.close();
      if (!file) Fail(command, "dump " + command.text + ": the file cannot be written");
      return Progress::Done;
    }
    case Kind::Quit:
      Finish(0);
      return Progress::Done;
  }
  return Progress::Done;
}

}  // namespace vitrina::ui
