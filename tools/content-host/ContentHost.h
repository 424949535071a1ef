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
#include "host-common/LoopbackHost.h"

namespace vitrina::contenthost {

// A local stand-in for the service's content host: the content API (ContentApi) over a
// catalogue that can change between requests, the pictures (PictureRoutes), with fault injection
// and request counts (LoopbackHost). The fault keys and request counts of the content API are
// category ids ("rub").
//
//   HostSettings settings;
//   settings.apiKey = ...;  settings.apiSecret = ...;
//   ContentHost host(settings, CatalogueGenerator::Generate(7, 20));
//   host.Start();                 // a free port
//   host.address();               // "http://127.0.0.1:PORT"
//   host.SetFault(ContentApi::kContentPath, "59281", hostcommon::Fault::Parse("status:500"));
class ContentHost : public hostcommon::LoopbackHost {
 public:
  // With settings.mediaFolder, also serves the test media (MediaRoutes), making them first when
  // the folder has none; throws std::runtime_error when they cannot be made.
  explicit ContentHost(HostSettings settings, Catalogue catalogue = Catalogue());
  ~ContentHost();

  void SetCatalogue(Catalogue catalogue) { catalogue_.Set(std::move(catalogue)); }
  void EditCatalogue(const std::function<void(Catalogue&)>& edit) { catalogue_.Edit(edit); }
  Catalogue catalogue() const { return catalogue_.Copy(); }

  std::map<std::string, std::string> LastQuery(const std::string& path) const { return content_.LastQuery(path); }

 private:
  HostSettings settings_;
  GuardedCatalogue catalogue_;
  ContentApi content_;
  PictureRoutes pictures_;
  std::unique_ptr<MediaRoutes> media_;  // with a media folder only
};

}  // namespace vitrina::contenthost
