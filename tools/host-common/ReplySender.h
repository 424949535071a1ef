#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "host-common/Fault.h"
#include "host-common/HostServer.h"

namespace vitrina::hostcommon {

// Sends a handler's reply with the transport side of a fault applied: the delay, then a drop,
// a stall, or the reply with its HTTP status and body changed. (Reply codes are the handler's.)
class ReplySender {
 public:
  // Returns what was sent, for the request's log line ("200 (5120 bytes)", "dropped").
  // `type` is the body's content type (a picture fault's replacement brings its own).
  static std::string Send(const HostServer& server, const httplib::Request& request, httplib::Response& response,
                          const std::optional<Fault>& fault, int status, std::string body,
                          const std::string& type = "application/json; charset=utf-8");
  // The body of the HugePicture fault: a JPEG header announcing 30 000 x 30 000 pixels, then
  // the end of the image.
  static std::string HugePictureHeader();
};

}  // namespace vitrina::hostcommon
