#include "platform/engine/WorkerPool.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ThreadName.h"

namespace vitrina::engine {

namespace {
constexpr std::size_t kMostWorkers = 4;
// How much lower than the UI thread's a worker's scheduling priority is (nice steps): on a core
// they share, the frame loop waking for its frame preempts a worker at once instead of waiting
// out the worker's time slice, so a worker's long task does not stretch a frame.
constexpr int kWorkerNiceness = 5;
}  // namespace

WorkerPool::WorkerPool(MainThreadQueue& queue, std::size_t threads)
    : queue_(queue), self_(std::make_shared<WorkerPool*>(this)) {
  threads_.reserve(std::max<std::size_t>(threads, 1));
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) threads_.emplace_back([this, i] { RunWorker(i); });
}

WorkerPool::~WorkerPool() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    dropped.swap(tasks_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::Of(Runtime& runtime) {
  if (WorkerPool* existing = runtime.Service<WorkerPool>()) return *existing;
  auto created = std::make_shared<WorkerPool>(runtime.mainThread(), DefaultThreadCount());
  WorkerPool& pool = *created;
  runtime.SetService<WorkerPool>(std::move(created));
  return pool;
}

std::size_t WorkerPool::DefaultThreadCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = static_cast<std::size_t>(CPU_COUNT(&set));
  return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, kMostWorkers);
}

WorkerPool::TaskId WorkerPool::Post(Work work) {
  TaskId id = 0;
  {
    std::lock_guard lock(mutex_);
    id = ++last_id_;
    awaiting_.insert(id);
    tasks_.push_back({id, std::move(work)});
  }
  wake_.notify_one();
  return id;
}

bool WorkerPool::Cancel(TaskId id) {
  std::optional<Task> dropped;  // destroyed after the lock is released
  {
    std::lock_guard lock(mutex_);
    const auto queued = std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& task) { return task.id == id; });
    if (queued != tasks_.end()) {
      dropped.emplace(std::move(*queued));
      tasks_.erase(queued);
    }
    awaiting_.erase(id);
  }
  return dropped.has_value();
}

void WorkerPool::RunWorker(std::size_t index) {
  ThreadName::Set("vitrina-work-" + std::to_string(index));
  // On Linux a thread's niceness is its own; a failure only leaves the worker at the UI's.
  const auto self = static_cast<id_t>(::gettid());
  errno = 0;
  const int niceness = ::getpriority(PRIO_PROCESS, self);
  if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(niceness + kWorkerNiceness, 19));
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    Completion completion;
    std::optional<std::string> failure;
    try {
      completion = task.work();
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = "an unknown exception";
    }
    task.work = nullptr;
    std::weak_ptr<WorkerPool*> pool = self_;
    const TaskId id = task.id;
    if (failure) {
      completion = [failure = std::move(*failure)] { Log::Error("WorkerPool: a task failed: " + failure); };
    }
    queue_.Post([pool = std::move(pool), id, completion = std::move(completion)] {
      if (const std::shared_ptr<WorkerPool*> alive = pool.lock()) (*alive)->Deliver(id, completion);
    });
  }
}

std::size_t WorkerPool::pendingCount() const {
  std::lock_guard lock(mutex_);
  return awaiting_.size();
}

void WorkerPool::Deliver(TaskId id, const Completion& completion) {
  {
    std::lock_guard lock(mutex_);
    if (awaiting_.erase(id) == 0) return;  // cancelled meanwhile
  }
  if (completion) completion();
}

}  // namespace vitrina::engine
