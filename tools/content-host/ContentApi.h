#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

#include "content-host/GuardedCatalogue.h"
#include "content-host/HostSettings.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::contenthost {

// The content API's two GET handlers:
//   "/Rubric/List.json?api_key=&api_secret_key=&p=all&cmp=&lng=&cty=" - the category list;
//   "/Content/List.json?api_key=&api_secret_key=&p=all&preview_inf=true&vod_version_inf=true&cmp=&rub=&lng=&cty="
//     - the content list of category `rub`.
// Refusals carry {"data": {}, "code": N, "error": 1, "message": ...} with HTTP status N: 403 for
// a key or secret that is not the host's, 404 for another campaign or an unknown category, 400
// for a content request without `rub`. Faults of the path (and category) apply to every reply.
class ContentApi {
 public:
  static constexpr const char* kRubricPath = "/Rubric/List.json";
  static constexpr const char* kContentPath = "/Content/List.json";

  ContentApi(const HostSettings& settings, GuardedCatalogue& catalogue, hostcommon::FaultTable& faults,
             hostcommon::RequestLog& log, const hostcommon::HostServer& server);

  void Install(httplib::Server& server);
  // The query of the last request of the path, keys and secrets included; empty before the first.
  std::map<std::string, std::string> LastQuery(const std::string& path) const;

 private:
  void Serve(const std::string& path, const httplib::Request& request, httplib::Response& response);

  const HostSettings& settings_;
  GuardedCatalogue& catalogue_;
  hostcommon::FaultTable& faults_;
  hostcommon::RequestLog& log_;
  const hostcommon::HostServer& server_;
  mutable std::mutex mutex_;
  std::map<std::string, std::map<std::string, std::string>> last_query_;
};

}  // namespace vitrina::contenthost
