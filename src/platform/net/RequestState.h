#pragma once

#include <string_view>

namespace vitrina::net {

// The life of an HTTP request, as the UI thread sees it.
//   Queued: made and not sent yet.
//   Processing: sent; its completion has not been delivered yet.
//   Finished: a complete reply arrived (whatever its status code).
//   Error: the transfer failed (refused connection, dropped connection, bad certificate,
//          oversized body...); HttpRequest::error() tells why.
//   Aborted: Abort() was called before the completion was delivered.
//   ConnectionTimedOut: no connection within the connect time-out.
//   TimedOut: connected, but the overall time-out passed or nothing arrived for the idle limit.
enum class RequestState { Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

// The state's name as written above ("Finished", "TimedOut"...), for log lines.
std::string_view ToString(RequestState state);

enum class Method { Get, Post };

std::string_view ToString(Method method);

}  // namespace vitrina::net
