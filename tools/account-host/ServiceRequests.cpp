/*
 * Runs a request through a fixed sequence: take the fault, check credentials, get the answer,
 * send, log. The fault table, log and server are references shared with the caller and must
 * outlive this object.
 */
#include "account-host/ServiceRequests.h"

#include <optional>
#include <utility>

#include "host-common/ReplySender.h"

namespace vitrina::accounthost {

ServiceRequests::ServiceRequests(std::string realm, ServiceAuth::Scheme scheme, std::string user, std::string password,
                                 hostcommon::FaultTable& faults, hostcommon::RequestLog& log,
                                 const hostcommon::HostServer& server)
    : auth_(std::move(realm), scheme, std::move(user), std::move(password)),
      faults_(faults),
      log_(log),
      server_(server) {}

void ServiceRequests::Serve(const std::string& path, const std::string& service, const std::string& title,
                            const httplib::Request& request, httplib::Response& response, const Answer& answer) {
  // Taken before the credentials are checked, so a refused request takes its fault too.
  const std::optional<hostcommon::Fault> fault = faults_.Take(path, service);
  Reply reply;
  std::string note;
  if (auth_.Check(request, response)) {
    reply = answer();
  } else {
    // Check has already written the challenge into the response. Copying its status and body lets
    // the refusal go through the same Send, faults included.
    reply = Reply{response.status, response.body};
    note = " (no valid credentials)";
  }
  std::string line = title + " -> " +
                     hostcommon::ReplySender::Send(server_, request, response, fault, reply.status, std::move(reply.body)) +
                     note;
  if (fault) line += " [fault " + fault->Describe() + "]";
  log_.Record(path, service, line);
}

}  // namespace vitrina::accounthost
