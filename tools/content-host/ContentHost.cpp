/*
 * Wires the API, picture and optional media routes onto one loopback server; the route lambda uses
 * members built after the base, so it must not run during base construction.
 */
#include "content-host/ContentHost.h"

namespace vitrina::contenthost {

ContentHost::ContentHost(HostSettings settings, Catalogue catalogue)
    : LoopbackHost(
          [this](httplib::Server& server) {
            content_.Install(server);
            pictures_.Install(server);
            if (media_) media_->Install(server);
          },
          settings.echoLog),
      settings_(std::move(settings)),
      content_(settings_, catalogue_, faults(), log(), server()),
      pictures_(settings_.pictureFolder, faults(), log(), server()) {
  catalogue_.Set(std::move(catalogue));
  if (!settings_.mediaFolder.empty()) media_ = std::make_unique<MediaRoutes>(settings_.mediaFolder, log(), server());
}

// Members are destroyed before the base, so serving has to end while the handlers' objects still
// exist.
ContentHost::~ContentHost() { Stop(); }

}  // namespace vitrina::contenthost
