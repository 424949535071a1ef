/*
 * Answers the two list requests from the guarded catalogue. Install routes both paths to Serve,
 * which notes the query, takes a fault, chooses a refusal or a catalogue reply, lets the fault
 * alter the body, then sends it and logs the outcome. The handlers keep `this`, and the object
 * keeps references to its collaborators, so all of them must outlive the serving.
 */
#include "content-host/ContentApi.h"

#include <boost/json.hpp>

#include "host-common/ReplySender.h"

namespace vitrina::contenthost {

namespace {

boost::json::object Refusal(int code, const std::string& message) {
  boost::json::object reply;
  reply["data"] = boost::json::object();
  reply["code"] = code;
  reply["error"] = 1;
  reply["message"] = message;
  return reply;
}

}  // namespace

ContentApi::ContentApi(const HostSettings& settings, GuardedCatalogue& catalogue,
                       hostcommon::FaultTable& faults, hostcommon::RequestLog& log,
                       const hostcommon::HostServer& server)
    : settings_(settings), catalogue_(catalogue), faults_(faults), log_(log), server_(server) {}

void ContentApi::Install(httplib::Server& server) {
  for (const std::string path : {kRubricPath, kContentPath}) {
    // `path` is captured by value because the loop variable ends with each turn while the handler
    // stays registered.
    server.Get(path, [this, path](const httplib::Request& request, httplib::Response& response) {
      Serve(path, request, response);
    });
  }
}

std::map<std::string, std::string> ContentApi::LastQuery(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = last_query_.find(path);
  return it == last_query_.end() ? std::map<std::string, std::string>() : it->second;
}

void ContentApi::Serve(const std::string& path, const httplib::Request& request, httplib::Response& response) {
  const std::string category = path == kContentPath ? request.get_param_value("rub") : std::string();
  {
    // Noted before any check, so LastQuery shows refused requests too; a repeated key keeps its
    // last value. The lock is released before the reply is built and sent.
    std::lock_guard lock(mutex_);
    auto& query = last_query_[path];
    query.clear();
    for (const auto& [key, value] : request.params) query[key] = value;
  }
  const std::optional<hostcommon::Fault> fault = faults_.Take(path, category);

  int status = 200;
  boost::json::object reply;
  // The order of the checks decides which refusal wins: a request with a wrong key and no `rub`
  // gets 403, not 400.
  if (request.get_param_value("api_key") != settings_.apiKey ||
      request.get_param_value("api_secret_key") != settings_.apiSecret) {
    status = 403;
    reply = Refusal(status, "api key refused");
  } else if (request.get_param_value("cmp") != settings_.campaign) {
    status = 404;
    reply = Refusal(status, "campaign not found");
  } else if (path == kRubricPath) {
    reply = catalogue_.Read<boost::json::object>([](const Catalogue& c) { return c.RubricListReply(); });
  } else if (category.empty()) {
    status = 400;
    reply = Refusal(status, "rub missing");
  } else {
    const std::string base =
        settings_.assetBase.empty() ? "http://127.0.0.1:" + std::to_string(server_.port()) : settings_.assetBase;
    // ContentListReply needs an existing category, so the lookup and the build share one Read;
    // between two reads an edit could remove it. An empty object stands for "not found".
    reply = catalogue_.Read<boost::json::object>([&](const Catalogue& c) {
      return c.FindCategory(category) ? c.ContentListReply(category, base) : boost::json::object();
    });
    if (reply.empty()) {
      status = 404;
      reply = Refusal(status, "rubric not found");
    }
  }
  // These change the body only: a replyCode of 500 on a good request leaves `status` at 200.
  if (fault && fault->replyCode) reply["code"] = *fault->replyCode;
  if (fault && fault->replyError) reply["error"] = *fault->replyError;

  const std::string outcome =
      hostcommon::ReplySender::Send(server_, request, response, fault, status, boost::json::serialize(reply));
  std::string line = "GET " + path;
  if (!category.empty()) line += " rub=" + category;
  line += " -> " + outcome;
  if (fault) line += " [fault " + fault->Describe() + "]";
  log_.Record(path, category, line);
}

}  // namespace vitrina::contenthost
