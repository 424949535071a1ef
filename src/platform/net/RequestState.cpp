/*
 * Gives fixed names for request states and methods, as views of string literals that stay valid
 * for the whole run.
 */
#include "platform/net/RequestState.h"

namespace vitrina::net {

std::string_view ToString(RequestState state) {
  switch (state) {
    case RequestState::Queued: return "Queued";
    case RequestState::Processing: return "Processing";
    case RequestState::Finished: return "Finished";
    case RequestState::Error: return "Error";
    case RequestState::Aborted: return "Aborted";
    case RequestState::ConnectionTimedOut: return "ConnectionTimedOut";
    case RequestState::TimedOut: return "TimedOut";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Unknown";
}

std::string_view ToString(Method method) { return method == Method::Post ? "POST" : "GET"; }

}  // namespace vitrina::net
