/*
 * Lets a sink's owner wake a paused transfer; before the first Attach, Resume does nothing.
 */
#include "platform/net/BodySink.h"

namespace vitrina::net {

void BodySink::Resume() {
  std::lock_guard lock(mutex_);
  if (resume_) resume_();
}

void BodySink::Attach(std::function<void()> resume) {
  std::lock_guard lock(mutex_);
  resume_ = std::move(resume);
}

}  // namespace vitrina::net
