/*
 * Carries callables from other threads to the UI thread. Post appends under the mutex, and
 * DrainOnUiThread swaps the whole queue out before running anything, so a completion can call Post
 * without deadlocking. Run confines an exception to the completion that threw it, and Describe
 * names that callable in the log.
 */
#include "platform/engine/MainThreadQueue.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "platform/engine/Log.h"

namespace vitrina::engine {

namespace {

// The type of the callable that `completion` holds, demangled: names the function that posted it
// ("vitrina::net::HttpClient::Post(...)::{lambda()#1}").
std::string Describe(const MainThreadQueue::Completion& completion) {
  const char* mangled = completion.target_type().name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the deleter must be free; if demangling
  // fails, the mangled name is reported.
  const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                              &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void Run(const MainThreadQueue::Completion& completion) {
  try {
    completion();
  } catch (const std::exception& failure) {
    Log::Error("engine: the completion " + Describe(completion) + " threw: " + failure.what());
  } catch (...) {
    Log::Error("engine: the completion " + Describe(completion) + " threw an exception of an unknown type");
  }
}

}  // namespace

void MainThreadQueue::Post(Completion completion) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(completion));
  }
  // The condition variable releases WaitForPost, while the waker ends a wait on its eventfd.
  posted_.notify_all();
  if (waker_ != nullptr) waker_->Wake();
}

std::size_t MainThreadQueue::DrainOnUiThread() {
  std::deque<Completion> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (const Completion& completion : batch) Run(completion);
  // Completions that threw are counted too.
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
