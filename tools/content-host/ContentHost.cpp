#include "content-host/ContentHost.h"

namespace vitrina::contenthost {

ContentHost::ContentHost(HostSettings settings, Catalogue catalogue)
    : settings_(std::move(settings)),
      log_(settings_.echoLog),
      server_([this](httplib::Server& server) {
        content_.Install(server);
        pictures_.Install(server);
        if (media_) media_->Install(server);
      }),
      content_(settings_, catalogue_, faults_, log_, server_),
      pictures_(settings_.pictureFolder, faults_, log_, server_) {
  catalogue_.Set(std::move(catalogue));
  if (!settings_.mediaFolder.empty()) media_ = std::make_unique<MediaRoutes>(settings_.mediaFolder, log_, server_);
}

ContentHost::~ContentHost() { Stop(); }

void ContentHost::Start(int port) { server_.Start(port); }

void ContentHost::Stop() { server_.Stop(); }

std::string ContentHost::address() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

void ContentHost::SetFault(const std::string& path, const std::string& category, hostcommon::Fault fault) {
  faults_.Set(path, category, std::move(fault));
}

}  // namespace vitrina::contenthost
