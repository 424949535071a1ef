#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content-host/Catalogue.h"
#include "content-host/ContentApi.h"
#include "content-host/GuardedCatalogue.h"
#include "content-host/HostSettings.h"
#include "content-host/MediaRoutes.h"
#include "content-host/PictureRoutes.h"
#include "host-common/Fault.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::contenthost {

// A local stand-in for the service's content host: the content API (ContentApi) over a
// catalogue that can change between requests, the pictures (PictureRoutes), with fault injection
// and request counts.
// Start, Stop and the accessors may be called from any one thread; handlers run on the server's.
//
//   HostSettings settings;
//   settings.apiKey = ...;  settings.apiSecret = ...;
//   ContentHost host(settings, CatalogueGenerator::Generate(7, 20));
//   host.Start();                 // a free port
//   host.address();               // "http://127.0.0.1:PORT"
//   host.SetFault(ContentApi::kContentPath, "59281", hostcommon::Fault::Parse("status:500"));
class ContentHost {
 public:
  // With settings.mediaFolder, also serves the test media (MediaRoutes), making them first when
  // the folder has none; throws std::runtime_error when they cannot be made.
  explicit ContentHost(HostSettings settings, Catalogue catalogue = Catalogue());
  ~ContentHost();
  ContentHost(const ContentHost&) = delete;
  ContentHost& operator=(const ContentHost&) = delete;

  // See hostcommon::HostServer::Start and Stop.
  void Start(int port = 0);
  void Stop();
  int port() const { return server_.port(); }
  // "http://127.0.0.1:PORT", the value of the app's content_host setting.
  std::string address() const;

  void SetCatalogue(Catalogue catalogue) { catalogue_.Set(std::move(catalogue)); }
  void EditCatalogue(const std::function<void(Catalogue&)>& edit) { catalogue_.Edit(edit); }
  Catalogue catalogue() const { return catalogue_.Copy(); }

  // The fault of a path (ContentApi::kRubricPath, kContentPath, a picture's path, or a prefix
  // ending in "*"), for one category or, with an empty `category`, all of them.
  void SetFault(const std::string& path, const std::string& category, hostcommon::Fault fault);
  // "PATH[@CATEGORY]=ITEMS", as on the command line. Throws std::invalid_argument.
  void SetFault(std::string_view text) { faults_.SetFromText(text); }
  void ClearFaults() { faults_.Clear(); }

  int RequestCount(const std::string& path) const { return log_.Count(path); }
  int RequestCount(const std::string& path, const std::string& category) const { return log_.Count(path, category); }
  int TotalRequests() const { return log_.Total(); }
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  void ResetCounts() { log_.Reset(); }
  std::map<std::string, std::string> LastQuery(const std::string& path) const { return content_.LastQuery(path); }

 private:
  HostSettings settings_;
  GuardedCatalogue catalogue_;
  hostcommon::FaultTable faults_;
  hostcommon::RequestLog log_;
  hostcommon::HostServer server_;
  ContentApi content_;
  PictureRoutes pictures_;
  std::unique_ptr<MediaRoutes> media_;  // with a media folder only
};

}  // namespace vitrina::contenthost
