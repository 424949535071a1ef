#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vitrina::hostcommon {

// A fault the host injects into the replies of one path (or one category of a path).
// Parts combine: a delay, then a drop or a stall, or a reply with its status, code, error and
// body changed as set.
struct Fault {
  enum class Body { Intact, Malformed, Truncated, NotPicture, HugePicture };

  std::optional<int> httpStatus;  // the reply's HTTP status
  std::optional<int> replyCode;   // the reply's "code"
  std::optional<int> replyError;  // the reply's "error"
  // Malformed: the reply with its first character replaced, so it is not JSON;
  // Truncated: the first half of the reply, as a complete HTTP reply;
  // NotPicture: an HTML page in place of the reply (for picture addresses);
  // HugePicture: in place of the reply, a JPEG header announcing 30 000 x 30 000 pixels, then
  // the end of the image.
  Body body = Body::Intact;
  // Sent in place of the reply's body, whatever the reply would have been (before Malformed or
  // Truncated apply). Not on the command line.
  std::optional<std::string> replacementBody;
  // Sent as the reply's Content-Encoding ("gzip"), with a replacement body that is encoded
  // already; the reply's type is then "application/octet-stream". Not on the command line.
  std::optional<std::string> contentEncoding;
  std::chrono::milliseconds delay{0};  // before anything is sent
  bool stall = false;  // the status line and headers, then nothing until the host stops
  bool drop = false;   // the connection is closed with no reply at all
  int times = -1;      // the number of requests it applies to; -1: all

  // Parses "ITEM[,ITEM...]" with the items "status:N", "code:N", "error:N",
  // "body:malformed", "body:truncated", "body:notpicture", "body:hugepicture", "delay:MS",
  // "stall", "drop", "times:N".
  // Throws std::invalid_argument naming the item it cannot read.
  static Fault Parse(std::string_view text);
  // A short description for log lines ("status:500,drop").
  std::string Describe() const;
};

}  // namespace vitrina::hostcommon
