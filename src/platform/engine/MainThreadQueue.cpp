#include "platform/engine/MainThreadQueue.h"

#include <chrono>

namespace vitrina::engine {

void MainThreadQueue::Post(Completion completion) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(completion));
  }
  posted_.notify_all();
}

std::size_t MainThreadQueue::DrainOnUiThread() {
  std::deque<Completion> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (Completion& completion : batch) completion();
  return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::WaitForPost(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  posted_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
}

}  // namespace vitrina::engine
