#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/MainThreadQueue.h"

namespace vitrina::engine {

class Runtime;

// What a task of the pool ended with: its value, or the exception it threw.
template <typename T>
struct WorkOutcome {
  std::optional<T> value;
  std::exception_ptr failure;

  // The value; rethrows the task's exception when it failed.
  T& get() {
    if (failure) std::rethrow_exception(failure);
    return *value;
  }
};

template <>
struct WorkOutcome<void> {
  std::exception_ptr failure;

  void get() const {
    if (failure) std::rethrow_exception(failure);
  }
};

// A few background threads for work too long for the UI thread (parsing replies, decoding
// pictures), a runtime service: WorkerPool::Of(runtime).
// A task runs on one of the workers, in posting order as workers come free; what it hands back
// runs on the UI thread through the runtime's MainThreadQueue, one completion at a time in the
// frame loop, like the completions of network transfers. Callbacks never run on a worker.
// A task can be cancelled until it starts; once it has started, cancelling drops its result.
// The destructor drops the tasks not started, waits for the running ones and joins the threads;
// completions still queued for the UI thread then do nothing. Code on other threads that may
// post after the runtime has let the pool go holds it through weak_from_this().
// Post, Run, Cancel and pendingCount may be called from any thread, the destructor on the UI
// thread only. The work itself runs on a worker and must touch nothing of the UI thread's.
class WorkerPool : public std::enable_shared_from_this<WorkerPool> {
 public:
  using TaskId = std::uint64_t;
  using Completion = std::function<void()>;
  // Runs on a worker; returns what runs on the UI thread afterwards (empty for nothing).
  using Work = std::function<Completion()>;

  // `threads` workers (at least one); `queue` must outlive the pool.
  WorkerPool(MainThreadQueue& queue, std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The runtime's pool, made on first use with DefaultThreadCount() workers.
  static WorkerPool& Of(Runtime& runtime);
  // One worker fewer than the cores this process may run on, at least one and at most four.
  static std::size_t DefaultThreadCount();

  // Queues `work`. An exception thrown by it is logged as an error on the UI thread.
  TaskId Post(Work work);

  // Runs `work()` on a worker, then `done(WorkOutcome<R>)` on the UI thread, where R is what
  // `work` returns; an exception thrown by `work` reaches `done` as the outcome's failure.
  // `done` and what it holds are destroyed on the UI thread (it leaves the work before the work
  // ends), unless a Cancel from another thread drops the task before it starts.
  template <typename Fn, typename DoneFn>
  TaskId Run(Fn work, DoneFn done);

  // True when the task had not started: it never runs. Otherwise (running, or ended with its
  // completion not yet delivered) its completion is dropped and the answer is false. Unknown
  // and already delivered ids return false.
  bool Cancel(TaskId id);

  // Tasks posted whose completion has neither run nor been dropped.
  std::size_t pendingCount() const;
  std::size_t threadCount() const { return threads_.size(); }

 private:
  struct Task {
    TaskId id;
    Work work;
  };

  // The loop of worker number `index`, named "vitrina-work-<index>".
  void RunWorker(std::size_t index);
  void Deliver(TaskId id, const Completion& completion);

  MainThreadQueue& queue_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_:
  std::deque<Task> tasks_;
  bool stop_ = false;
  std::unordered_set<TaskId> awaiting_;
  TaskId last_id_ = 0;
  // Queued completions hold weak copies; they expire with the pool.
  std::shared_ptr<WorkerPool*> self_;
  std::vector<std::thread> threads_;
};

template <typename Fn, typename DoneFn>
WorkerPool::TaskId WorkerPool::Run(Fn work, DoneFn done) {
  using Result = std::invoke_result_t<Fn&>;
  return Post([work = std::move(work), done = std::move(done)]() mutable -> Completion {
    auto outcome = std::make_shared<WorkOutcome<Result>>();
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
      } else {
        outcome->value.emplace(work());
      }
    } catch (...) {
      outcome->failure = std::current_exception();
    }
    return [done = std::move(done), outcome]() mutable { done(std::move(*outcome)); };
  });
}

}  // namespace vitrina::engine
