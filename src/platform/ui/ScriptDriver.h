#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Script.h"

namespace vitrina::ui {

// Drives the app from a script (see Script for its lines): wait N, wait-until-refreshed,
// wait-until-visible NAME, tap X Y,
// tap-text "TEXT", tap-name NAME, drag X1 Y1 X2 Y2 [FRAMES], back, type "TEXT", screenshot FILE,
// dump FILE, quit. It runs at the start of each frame, before the frame's input is taken, so what
// it queues is that frame's input and what it reads or writes (dump, screenshot) is the state the
// previous frame ended in. A command starts in the frame after the previous one finished:
//   wait N       N frames (0: this frame only);
//   wait-until-visible NAME  until an element named NAME is visible (as the dump tells it), for
//                kVisibleWaitSeconds of unscaled time at most;
//   wait-while-text "NAME" "TEXT"  while the label of the first element named NAME reads TEXT
//                (or there is no such element), for kVisibleWaitSeconds at most;
//   tap          press in its first frame, release in the next;
//   drag         press, then one move a frame in equal steps over FRAMES frames, then the release;
//   the others   their first frame.
// The script ends with exit status 0 at its end or at `quit`, and with kExitScriptError at the
// first line that cannot be carried out (among them a `type` while no text field has the focus),
// after one error line "script line N: ...". No log line holds the text of a `type` command.
// UI thread only.
class ScriptDriver {
 public:
  static constexpr int kExitScriptError = 3;
  static constexpr double kRefreshWaitSeconds = 60;
  static constexpr double kVisibleWaitSeconds = 60;
  // Whether the start-up catalogue refresh has ended, and how: empty while it runs.
  using RefreshState = std::function<std::optional<bool>()>;

  // Installs the pointer event system if there is none, and hooks into the frame's input phase.
  ScriptDriver(engine::Runtime& runtime, std::vector<ScriptCommand> commands, RefreshState refreshState);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  bool finished() const { return finished_; }
  // 0 or kExitScriptError once finished.
  int exitStatus() const { return exitStatus_; }

 private:
  enum class Progress { Continues, Done };

  void Tick();
  Progress Run(const ScriptCommand& command);
  Progress Tap(engine::Vec2 scriptPoint);
  Progress TapElement(const ScriptCommand& command);
  Progress WaitUntilRefreshed(const ScriptCommand& command);
  Progress WaitUntilVisible(const ScriptCommand& command);
  Progress WaitWhileText(const ScriptCommand& command);
  // Fails `command` once it has waited kVisibleWaitSeconds, for `what`; otherwise it goes on.
  Progress WaitLimit(const ScriptCommand& command, const std::string& what);
  void Fail(const ScriptCommand& command, const std::string& reason);
  void Finish(int status);
  // Script coordinates (top-left, y down) to the engine's screen pixels (y up).
  engine::Vec2 ToEngine(engine::Vec2 scriptPoint) const;
  void QueuePointer(engine::PointerSample::Phase phase, engine::Vec2 scriptPoint);

  engine::Runtime& runtime_;
  std::vector<ScriptCommand> commands_;
  RefreshState refreshState_;
  engine::Runtime::SystemId system_;
  std::size_t next_ = 0;
  int step_ = 0;  // frames the current command has run before this one
  double startedAt_ = 0;
  engine::Vec2 tapPoint_;  // the point of the tap in progress (tap, tap-text, tap-name)
  bool finished_ = false;
  int exitStatus_ = 0;
};

}  // namespace vitrina::ui
