/*
 * Turns a handler's finished status and body into the reply that goes out, bent by an optional
 * fault, and returns the text for the log line. Delay, drop and stall come first and can each end
 * the call; only a request that passes them gets its body edited.
 */
#include "host-common/ReplySender.h"

namespace vitrina::hostcommon {

std::string ReplySender::HugePictureHeader() {
  // Start of image; a baseline frame header: 8 bits, 30 000 lines of 30 000 samples, three
  // components sampled 1 x 1 with table 0; end of image.
  static const unsigned char kBytes[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x75, 0x30, 0x75, 0x30,
                                         0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xFF, 0xD9};
  // The size is passed because the fifth byte is zero: read as a C string, the header would end
  // after four bytes.
  return std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
}

std::string ReplySender::Send(const HostServer& server, const httplib::Request& request, httplib::Response& response,
                              const std::optional<Fault>& fault, int status, std::string body,
                              const std::string& type) {
  // Sleep returns false when the server stops first, and the 503 then replaces whatever else the
  // fault asked for.
  if (fault && fault->delay.count() > 0 && !server.Sleep(fault->delay)) {
    response.status = 503;
    return "503 (host stopping)";
  }
  if (fault && fault->drop) {
    HostServer::Drop(request);
    return "dropped";
  }
  if (fault && fault->httpStatus) status = *fault->httpStatus;
  response.status = status;
  if (fault && fault->stall) {
    // Announces the size of the handler's own body, as no replacement has been applied yet.
    server.Stall(response, body.size());
    return std::to_string(status) + " stalled";
  }
  std::string content_type = type;
  if (fault && fault->replacementBody) body = *fault->replacementBody;
  if (fault && fault->contentEncoding) {
    response.set_header("Content-Encoding", *fault->contentEncoding);
    // A type the server does not compress again.
    content_type = "application/octet-stream";
  }
  if (fault && fault->body == Fault::Body::NotPicture) {
    body = "<!DOCTYPE html>\n<html><head><title>Aviso</title></head><body><p>Esto no es una imagen.</p></body></html>\n";
    content_type = "text/html; charset=utf-8";
  }
  if (fault && fault->body == Fault::Body::HugePicture) {
    body = HugePictureHeader();
    content_type = "image/jpeg";
  }
  if (fault && fault->body == Fault::Body::Malformed && !body.empty()) body[0] = '<';
  // Rounds down, so 5 bytes become 2 and 1 becomes none.
  if (fault && fault->body == Fault::Body::Truncated) body.resize(body.size() / 2);
  // Read before the move, which leaves `body` with unspecified contents.
  const std::size_t bytes = body.size();
  response.set_content(std::move(body), content_type);
  return std::to_string(status) + " (" + std::to_string(bytes) + " bytes)";
}

}  // namespace vitrina::hostcommon
