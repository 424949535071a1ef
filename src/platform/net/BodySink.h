#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>

namespace vitrina::net {

// Takes a reply's body piece by piece while it arrives, in place of the client keeping it (see
// HttpRequest::SetBodySink). Begin and Write run on the network thread, one at a time, so they
// must be quick and touch no UI-thread state; heavy work belongs to a worker.
// One sink serves one request at a time. A compressed reply (gzip or deflate, the encodings
// a transfer with a sink asks for) reaches the sink decoded, and the request's body limit counts
// the decoded bytes.
//
// Holding the body back: a sink that cannot keep up returns false from Write, and the transfer
// pauses before the next piece (the piece given is always taken whole). It stays paused until the
// sink's owner calls Resume, from any thread; a Resume that comes before the next piece cancels
// the pause. A compressed reply pauses between decoded pieces too, its transfer ending only once
// the sink has had them all. While paused, nothing is read from the connection (the server waits on the socket),
// the client's idle limit does not run and the request's overall time-out stops counting, since
// the wait is the reader's, not the server's. Aborting the request or destroying the client ends a
// paused transfer as it ends any other. A sink that asks for a pause must resume it, or its request
// waits until it is aborted.
class BodySink {
 public:
  // The client receives a streamed body in pieces of up to this size (its receive buffer for a
  // transfer with a sink), so a sink's buffers can be sized once; a larger piece stays possible.
  static constexpr std::size_t kPieceBytes = std::size_t{256} * 1024;

  virtual ~BodySink() = default;
  // A reply begins: whatever earlier Write calls brought belonged to a reply that was dropped
  // (an authentication challenge, a retry). A pause asked for during the dropped reply is over.
  virtual void Begin() = 0;
  // The next piece of the body. True: go on; false: pause before the next piece.
  virtual bool Write(std::string_view bytes) = 0;

  // Any thread, at any time (also before a pause, after the transfer ended or once the client is
  // gone, when it does nothing): the transfer goes on after a pause that Write asked for.
  void Resume();

 private:
  friend class NetworkThread;
  // Network thread, as a transfer with this sink starts: how to reach it.
  void Attach(std::function<void()> resume);

  std::mutex mutex_;
  std::function<void()> resume_;  // guarded by mutex_
};

}  // namespace vitrina::net
