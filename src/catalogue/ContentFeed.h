#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "catalogue/ContentReplyReader.h"
#include "platform/net/BodySink.h"

namespace vitrina {

namespace engine {
class WorkerPool;
}

// The body sink of one content list request: the bytes the network thread receives are read by a
// ContentReplyReader on the worker pool while the reply is still arriving, one task at a time per
// feed. When the request's completion comes (UI thread), Close hands the finished reply to its
// callback, on the UI thread, once every byte has been read.
// Begin and Write run on the network thread; Close and Cancel on the UI thread.
// The pool must be owned by a shared pointer (WorkerPool::Of); once it is gone, nothing is read
// and Close's callback never runs.
class ContentFeed : public net::BodySink, public std::enable_shared_from_this<ContentFeed> {
 public:
  using Done = std::function<void(ContentReply& reply)>;

  ContentFeed(engine::WorkerPool& pool, std::int32_t rubricId);

  void Begin() override;
  void Write(std::string_view bytes) override;

  // The reply has arrived whole: `done` runs on the UI thread, in a later frame, with it.
  void Close(Done done);
  // The reply will not be used: reading stops and Close's callback, if any, never runs.
  void Cancel();

 private:
  // Worker: reads what has come; the last read of a closed feed finishes the reply.
  std::function<void()> Drain();
  // Caller holds mutex_. True when a drain task must be posted.
  bool Schedule();
  void Post();

  std::weak_ptr<engine::WorkerPool> pool_;
  std::mutex mutex_;
  // Guarded by mutex_:
  std::string pending_;
  bool restart_ = false;
  bool scheduled_ = false;
  bool closed_ = false;
  bool cancelled_ = false;
  Done done_;
  // The drain task's alone (one at a time).
  ContentReplyReader reader_;
};

}  // namespace vitrina
