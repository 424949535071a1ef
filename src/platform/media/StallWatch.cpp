#include "platform/media/StallWatch.h"

#include "platform/engine/Component.h"
#include "platform/engine/Runtime.h"

namespace vitrina::media {

StallWatch::StallWatch(engine::Component& host, std::function<void()> onStall) : host_(host), onStall_(std::move(onStall)) {}

void StallWatch::SetTimeout(double seconds) {
  if (seconds > 0) timeout_ = seconds;
}

double StallWatch::Now() const { return host_.runtime().time().time(); }

void StallWatch::Arm() {
  // A task the host's disabling ended may have left its id behind: a new one starts either way.
  Disarm();
  last_ = Now();
  if (host_.IsActiveAndEnabled()) task_ = host_.StartTask([this] { return Step(); });
}

void StallWatch::Disarm() {
  if (task_ == 0) return;
  host_.StopTask(task_);
  task_ = 0;
}

void StallWatch::Progress() {
  if (task_ != 0) last_ = Now();
}

engine::Wait StallWatch::Step() {
  const double left = last_ + timeout_ - Now();
  if (left > 0) return engine::Wait::Seconds(left);
  task_ = 0;
  onStall_();
  return engine::Wait::Done();
}

}  // namespace vitrina::media
