#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vitrina::engine {

class Component;

// What a frame-loop task waits for before its next step.
struct Wait {
  enum class Kind { NextFrame, Seconds, EndOfFrame, Done };
  Kind kind = Kind::Done;
  double seconds = 0;

  static Wait NextFrame() { return {Kind::NextFrame, 0}; }
  // Scaled seconds, as the frame time counts them; resumes no earlier than the next frame.
  static Wait Seconds(double seconds) { return {Kind::Seconds, seconds}; }
  // The end of the current frame, after drawing; outside a frame, the end of the next one.
  static Wait EndOfFrame() { return {Kind::EndOfFrame, 0}; }
  static Wait Done() { return {Kind::Done, 0}; }
};

using TaskStep = std::function<Wait()>;
using TaskId = std::uint64_t;

class FrameTime;

// Frame-loop tasks, each owned by a host component. UI thread only.
// Waits on the next frame and on seconds are resumed in the task phase of the frame; waits on the
// end of the frame in the end-of-frame phase. A task started or resumed during a phase is not
// resumed again in that same phase. A task stopped while its own step runs (by Stop, StopAll or
// its host being disabled from inside the step) is not scheduled again, whatever wait the step returns.
class TaskScheduler {
 public:
  explicit TaskScheduler(const FrameTime& time) : time_(time) {}

  // Runs `step` at once, then schedules it by the wait it returns. Returns 0 when it finished at once.
  TaskId Start(Component* host, TaskStep step);
  void Stop(TaskId id);
  void StopAll(const Component* host);

  // Frame loop only. Each returns how many steps it ran.
  std::size_t RunFrameTasks();
  std::size_t RunEndOfFrameTasks();
  void SetInFrame(bool in_frame, bool end_of_frame_done);

  std::size_t Count() const { return tasks_.size(); }
  // Scaled seconds until the earliest task may take its next step: 0 when one waits for the next
  // frame or the end of a frame, null when there is no task.
  std::optional<double> SecondsUntilNextDue() const;

 private:
  struct Task {
    TaskId id;
    Component* host;
    TaskStep step;
    Wait wait;
    long long start_frame;
    double start_time;
    bool end_of_frame_now;  // an end-of-frame wait for the current frame
  };
  // A step being run, and whether it was stopped meanwhile. Steps may start tasks, so runs nest.
  struct Running {
    TaskId id;
    const Component* host;
    bool stopped;
  };
  void Schedule(Task task);
  std::size_t RunDue(bool end_of_frame);
  // Runs `step` of task `id`; Done when the task was stopped while the step ran.
  Wait RunStep(TaskId id, const Component* host, const TaskStep& step);

  const FrameTime& time_;
  std::vector<Task> tasks_;
  std::vector<Running> running_;
  TaskId last_id_ = 0;
  bool in_frame_ = false;
  bool end_of_frame_done_ = false;
};

}  // namespace vitrina::engine
