/*
 * Runs step functions across frames: each step returns a wait, and its task sits in tasks_ until a
 * frame phase finds that wait over. Start and RunDue both run a step through RunStep and hand an
 * unfinished task to Schedule, which stamps the current frame and time as the origin of the new
 * wait. A task is out of tasks_ while its step runs, so running_ is what lets Stop and StopAll
 * reach it then.
 */
#include "platform/engine/Tasks.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/FrameTime.h"

namespace vitrina::engine {

TaskId TaskScheduler::Start(Component* host, TaskStep step) {
  const TaskId id = ++last_id_;
  const Wait wait = RunStep(id, host, step);
  // Ids count up from 1, so 0 cannot name a scheduled task.
  if (wait.kind == Wait::Kind::Done) return 0;
  Schedule({id, host, std::move(step), wait, 0, 0, false});
  return id;
}

void TaskScheduler::Schedule(Task task) {
  task.start_frame = time_.frameCount();
  task.start_time = time_.time();
  // Inside a frame whose end-of-frame phase has not run yet, an end-of-frame wait is for this frame.
  task.end_of_frame_now = in_frame_ && !end_of_frame_done_;
  tasks_.push_back(std::move(task));
}

void TaskScheduler::Stop(TaskId id) {
  std::erase_if(tasks_, [id](const Task& task) { return task.id == id; });
  for (Running& running : running_) running.stopped = running.stopped || running.id == id;
}

void TaskScheduler::StopAll(const Component* host) {
  std::erase_if(tasks_, [host](const Task& task) { return task.host == host; });
  for (Running& running : running_) running.stopped = running.stopped || running.host == host;
}

Wait TaskScheduler::RunStep(TaskId id, const Component* host, const TaskStep& step) {
  struct Guard {
    std::vector<Running>& running;
    ~Guard() { running.pop_back(); }
  };
  running_.push_back({id, host, false});
  const Guard guard{running_};
  const Wait wait = step();
  // Nested runs have popped their entries by now, so the last one is this step's again. It is
  // looked up anew because a nested push_back may have moved the vector's elements.
  return running_.back().stopped ? Wait::Done() : wait;
}

void TaskScheduler::SetInFrame(bool in_frame, bool end_of_frame_done) {
  in_frame_ = in_frame;
  end_of_frame_done_ = end_of_frame_done;
}

std::optional<double> TaskScheduler::SecondsUntilNextDue() const {
  std::optional<double> earliest;
  for (const Task& task : tasks_) {
    if (task.wait.kind == Wait::Kind::Done) continue;
    // A 2 s wait begun at time 10 gives 0.5 at time 11.5; an overdue one gives 0.
    const double due =
        task.wait.kind == Wait::Kind::Seconds ? std::max(0.0, task.start_time + task.wait.seconds - time_.time()) : 0.0;
    earliest = earliest ? std::min(*earliest, due) : due;
  }
  return earliest;
}

std::size_t TaskScheduler::RunFrameTasks() { return RunDue(false); }

std::size_t TaskScheduler::RunEndOfFrameTasks() { return RunDue(true); }

std::size_t TaskScheduler::RunDue(bool end_of_frame) {
  const long long frame = time_.frameCount();
  // Ids are collected first because steps may add or erase tasks, which would invalidate an
  // iterator over tasks_.
  std::vector<TaskId> due;
  for (const Task& task : tasks_) {
    bool is_due = false;
    switch (task.wait.kind) {
      case Wait::Kind::NextFrame:
        is_due = !end_of_frame && frame > task.start_frame;
        break;
      case Wait::Kind::Seconds:
        // The frame test holds even a zero-second wait back until the next frame.
        is_due = !end_of_frame && frame > task.start_frame && time_.time() >= task.start_time + task.wait.seconds;
        break;
      case Wait::Kind::EndOfFrame:
        is_due = end_of_frame && (task.end_of_frame_now ? frame >= task.start_frame : frame > task.start_frame);
        break;
      case Wait::Kind::Done:
        break;
    }
    if (is_due) due.push_back(task.id);
  }
  std::size_t ran = 0;
  for (TaskId id : due) {
    // A step run earlier in this pass may have stopped this task (or its host).
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& task) { return task.id == id; });
    if (it == tasks_.end()) continue;
    // Moved out before running, since a step that starts a task can reallocate tasks_ while its
    // own function is executing.
    Task task = std::move(*it);
    tasks_.erase(it);
    // A host marked for destruction takes no further steps, even before it is removed.
    if (task.host != nullptr && task.host->IsDestroyed()) continue;
    task.wait = RunStep(task.id, task.host, task.step);
    ++ran;
    if (task.wait.kind != Wait::Kind::Done) Schedule(std::move(task));
  }
  return ran;
}

}  // namespace vitrina::engine
