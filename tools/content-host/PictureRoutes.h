#pragma once

#include <httplib.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::contenthost {

// The pictures the host serves, GET paths ending in ".jpg", ".jpeg" or ".png":
//   - with a picture folder (a folder catalogue's own), the file at the path relative to it, when
//     there is one (paths that climb out of the folder are refused);
//   - otherwise, under "/covers/", a cover made on the fly (CoverPicture) and kept: of the size
//     the path names in a "/WxH/" segment (800 x 452 where it names none), drawn with the digits
//     of the file name, so ".../800x452/1480123.jpg" shows 1480123;
//   - anything else: 404.
// Faults of the exact path or of a prefix ("/covers/*") apply. Every request is counted in the
// log under its path.
class PictureRoutes {
 public:
  static constexpr const char* kCoverPrefix = "/covers/";

  // `folder` empty: covers only.
  PictureRoutes(std::filesystem::path folder, hostcommon::FaultTable& faults, hostcommon::RequestLog& log,
                const hostcommon::HostServer& server);

  void Install(httplib::Server& server);

  // The size a cover path names, 800 x 452 when none; nullopt for a size over CoverPicture's.
  static std::optional<std::pair<int, int>> CoverSize(const std::string& path);

 private:
  void Serve(const httplib::Request& request, httplib::Response& response);
  // The bytes and content type of the picture at `path`; nullopt when there is none.
  std::optional<std::pair<std::string, std::string>> Find(const std::string& path);
  std::string Cover(const std::string& path, int width, int height);

  std::filesystem::path folder_;
  hostcommon::FaultTable& faults_;
  hostcommon::RequestLog& log_;
  const hostcommon::HostServer& server_;
  std::mutex mutex_;
  std::map<std::string, std::string> covers_;  // by path, guarded by mutex_
};

}  // namespace vitrina::contenthost
