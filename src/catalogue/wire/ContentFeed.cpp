#include "catalogue/wire/ContentFeed.h"

#include "platform/engine/WorkerPool.h"

namespace vitrina {

ContentFeed::ContentFeed(engine::WorkerPool& pool, std::int32_t rubricId) : pool_(pool.weak_from_this()), reader_(rubricId) {}

void ContentFeed::Begin() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  paused_ = false;
  restart_ = true;
}

bool ContentFeed::Write(std::string_view bytes) {
  bool post = false;
  bool pause = false;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return true;
    if (pending_.capacity() < kBufferBytes) pending_.reserve(kBufferBytes);
    pending_.append(bytes);
    post = Schedule();
    // Without a pool nothing reads, so nothing would resume: the transfer goes on.
    if (pending_.size() >= kPauseBytes && !pool_.expired()) paused_ = true;
    pause = paused_;
  }
  if (post) Post();
  return !pause;
}

void ContentFeed::Close(Done done) {
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    done_ = std::move(done);
    post = Schedule();
  }
  if (post) Post();
}

void ContentFeed::Cancel() {
  Done dropped;
  bool resume = false;
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    pending_.clear();
    pending_.shrink_to_fit();
    dropped.swap(done_);
    resume = paused_;
    paused_ = false;
  }
  // A transfer still running goes on to its end, its bytes dropped, rather than waiting paused.
  if (resume) Resume();
}

bool ContentFeed::Schedule() {
  if (scheduled_ || cancelled_) return false;
  scheduled_ = true;
  return true;
}

void ContentFeed::Post() {
  const std::shared_ptr<engine::WorkerPool> pool = pool_.lock();
  if (!pool) return;
  pool->Post([self = shared_from_this()] { return self->Drain(); });
}

std::function<void()> ContentFeed::Drain() {
  for (;;) {
    bool restart = false;
    bool finish = false;
    bool resume = false;
    {
      std::lock_guard lock(mutex_);
      if (cancelled_) {
        scheduled_ = false;
        return {};
      }
      restart = restart_;
      restart_ = false;
      reading_.clear();
      reading_.swap(pending_);
      resume = paused_;
      paused_ = false;
      if (reading_.empty()) {
        if (!closed_) {
          scheduled_ = false;
          return {};
        }
        // The buffers go here, on the worker, rather than with the feed on the UI thread.
        std::string().swap(pending_);
        std::string().swap(reading_);
        finish = true;
      }
    }
    if (resume) Resume();
    if (restart) reader_.Reset();
    if (!finish) {
      reader_.Write(reading_);
      continue;
    }
    auto reply = std::make_shared<ContentReply>(reader_.Finish());
    // The callback goes with the completion to the UI thread and is checked there again, so a
    // Cancel in between still wins.
    return [self = shared_from_this(), reply] {
      Done done;
      {
        std::lock_guard lock(self->mutex_);
        if (self->cancelled_) return;
        done.swap(self->done_);
      }
      if (done) done(*reply);
    };
  }
}

}  // namespace vitrina
