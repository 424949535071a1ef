#include "host-common/ReplySender.h"

namespace vitrina::hostcommon {

std::string ReplySender::Send(const HostServer& server, const httplib::Request& request, httplib::Response& response,
                              const std::optional<Fault>& fault, int status, std::string body) {
  const std::string type = "application/json; charset=utf-8";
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
    server.Stall(response, body.size());
    return std::to_string(status) + " stalled";
  }
  if (fault && fault->replacementBody) body = *fault->replacementBody;
  if (fault && fault->body == Fault::Body::Malformed && !body.empty()) body[0] = '<';
  if (fault && fault->body == Fault::Body::Truncated) body.resize(body.size() / 2);
  const std::size_t bytes = body.size();
  response.set_content(std::move(body), type);
  return std::to_string(status) + " (" + std::to_string(bytes) + " bytes)";
}

}  // namespace vitrina::hostcommon
