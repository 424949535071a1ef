#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace vitrina::net {

// The limits one HttpClient applies to each of its requests. Tests make them small.
struct ClientLimits {
  // No connection within this time: ConnectionTimedOut. A request may set its own.
  std::chrono::milliseconds connectTimeout{10'000};
  // Connected, but nothing received for this long: TimedOut. Whole seconds (libcurl's unit).
  // Not counted while a body sink holds the transfer paused.
  std::chrono::seconds idleTimeout{30};
  // A reply body larger than this fails (Error) while it is being received.
  std::size_t maxBodyBytes = 64u * 1024u * 1024u;
  // Retries of a connection failure for a request whose automatic retry is on.
  int maxRetries = 1;
  // Extra trusted certificates (PEM), trusted beside the system's; empty: the system's only.
  std::string caFile;
};

}  // namespace vitrina::net
