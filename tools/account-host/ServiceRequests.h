#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "account-host/ServiceAuth.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::accounthost {

// The frame of every request to one of the account host's services, whatever its protocol: the
// request's fault, the service's credentials (a 401 challenge without valid ones), the reply with
// the fault's transport side applied, and one log line that never holds the query or the form.
// Serve runs on the server's threads.
class ServiceRequests {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };
  // The service's own answer to a request with valid credentials.
  using Answer = std::function<Reply()>;

  // Checks credentials of `user` and `password` in `scheme`, challenging in `realm`.
  ServiceRequests(std::string realm, ServiceAuth::Scheme scheme, std::string user, std::string password,
                  hostcommon::FaultTable& faults, hostcommon::RequestLog& log, const hostcommon::HostServer& server);

  // Serves one request: the fault and the log entry are those of `path` and `service`; `answer`
  // runs only when the credentials are valid. The log line is `title`, then " -> " and what was
  // sent, " (no valid credentials)" for a refusal, and the fault applied.
  void Serve(const std::string& path, const std::string& service, const std::string& title,
             const httplib::Request& request, httplib::Response& response, const Answer& answer);

 private:
  ServiceAuth auth_;
  hostcommon::FaultTable& faults_;
  hostcommon::RequestLog& log_;
  const hostcommon::HostServer& server_;
};

}  // namespace vitrina::accounthost
