#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "catalogue/wire/ContentReplyReader.h"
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
// When reading falls behind the network, the feed holds at most about kPauseBytes unread: past
// that, Write pauses the transfer, and the read that takes the bytes resumes it.
// The pool must be owned by a shared pointer (WorkerPool::Of); once it is gone, nothing is read,
// Close's callback never runs and the transfer is no longer paused.
class ContentFeed : public net::BodySink, public std::enable_shared_from_this<ContentFeed> {
 public:
  using Done = std::function<void(ContentReply& reply)>;
  // Unread bytes past which the transfer pauses. A worker reads this much in a few milliseconds,
  // far longer than the network thread takes to resume, so reading does not wait on the network
  // while the network is the faster side; and six feeds at once hold a few MiB, not their replies.
  static constexpr std::size_t kPauseBytes = std::size_t{1} << 20;
  // What each of the feed's two buffers is given at once: the unread bytes past which it pauses
  // and the piece that passes that mark, so that neither grows by steps while the reply arrives.
  static constexpr std::size_t kBufferBytes = kPauseBytes + net::BodySink::kPieceBytes;

  ContentFeed(engine::WorkerPool& pool, std::int32_t rubricId);

  void Begin() override;
  bool Write(std::string_view bytes) override;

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
  bool paused_ = false;  // Write asked the transfer to pause
  bool restart_ = false;
  bool scheduled_ = false;
  bool closed_ = false;
  bool cancelled_ = false;
  Done done_;
  // The drain task's alone (one at a time): the reader, and the buffer it reads from, which
  // changes places with pending_ so that both keep their room for the next bytes.
  ContentReplyReader reader_;
  std::string reading_;
};

}  // namespace vitrina
