#include "catalogue/ContentFeed.h"

#include "platform/engine/WorkerPool.h"

namespace vitrina {

ContentFeed::ContentFeed(engine::WorkerPool& pool, std::int32_t rubricId) : pool_(pool.weak_from_this()), reader_(rubricId) {}

void ContentFeed::Begin() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  restart_ = true;
}

void ContentFeed::Write(std::string_view bytes) {
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    pending_.append(bytes);
    post = Schedule();
  }
  if (post) Post();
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
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  pending_.clear();
  pending_.shrink_to_fit();
  dropped.swap(done_);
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
  std::string piece;
  for (;;) {
    bool restart = false;
    bool finish = false;
    {
      std::lock_guard lock(mutex_);
      if (cancelled_) {
        scheduled_ = false;
        return {};
      }
      restart = restart_;
      restart_ = false;
      piece.clear();
      piece.swap(pending_);
      if (piece.empty()) {
        if (!closed_) {
          scheduled_ = false;
          return {};
        }
        // The buffers may have grown to much of the reply when reading fell behind the network:
        // they go here, on the worker, rather than with the feed on the UI thread.
        std::string().swap(pending_);
        finish = true;
      }
    }
    if (restart) reader_.Reset();
    if (!finish) {
      reader_.Write(piece);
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
