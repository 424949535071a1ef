#pragma once

#include <string_view>

namespace vitrina::net {

// Takes a reply's body piece by piece while it arrives, in place of the client keeping it (see
// HttpRequest::SetBodySink). Both calls run on the network thread, one at a time, so they must
// be quick and touch no UI-thread state; heavy work belongs to a worker.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // A reply begins: whatever earlier Write calls brought belonged to a reply that was dropped
  // (an authentication challenge, a retry).
  virtual void Begin() = 0;
  // The next piece of the body.
  virtual void Write(std::string_view bytes) = 0;
};

}  // namespace vitrina::net
