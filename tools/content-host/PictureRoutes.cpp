/*
 * Answers picture requests from a folder on disk, from generated covers, or with 404, in that
 * order. Install sends matching paths to Serve, which takes a fault for the path, lets Find look
 * up the bytes, and passes both to ReplySender before logging the outcome. Covers stay in memory
 * for the object's lifetime. Requests can run in parallel, and mutex_ guards that cache.
 */
#include "content-host/PictureRoutes.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "content-host/CoverPicture.h"
#include "host-common/ReplySender.h"

namespace vitrina::contenthost {

namespace {

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string TypeOf(const std::filesystem::path& file) {
  return Lowered(file.extension().string()) == ".png" ? "image/png" : "image/jpeg";
}

}  // namespace

PictureRoutes::PictureRoutes(std::filesystem::path folder, hostcommon::FaultTable& faults, hostcommon::RequestLog& log,
                             const hostcommon::HostServer& server)
    : folder_(std::move(folder)), faults_(faults), log_(log), server_(server) {
  // Find compares resolved paths component by component, so the folder has to be in the same form.
  if (!folder_.empty()) folder_ = std::filesystem::weakly_canonical(folder_);
}

void PictureRoutes::Install(httplib::Server& server) {
  server.Get(R"(/.+\.([jJ][pP][eE]?[gG]|[pP][nN][gG]))", [this](const httplib::Request& request,
                                                               httplib::Response& response) {
    Serve(request, response);
  });
}

// The five-digit limit keeps std::stoi in range; a longer number does not match and gives the
// default size. "/covers/0x452/5.jpg" matches but fails the range test, so it yields nullopt.
std::optional<std::pair<int, int>> PictureRoutes::CoverSize(const std::string& path) {
  static const std::regex kSize(R"(/([0-9]{1,5})x([0-9]{1,5})/)");
  std::smatch match;
  if (!std::regex_search(path, match, kSize)) return std::pair{800, 452};
  const int width = std::stoi(match[1].str());
  const int height = std::stoi(match[2].str());
  if (width < 1 || height < 1 || width > CoverPicture::kMaxSide || height > CoverPicture::kMaxSide) return std::nullopt;
  return std::pair{width, height};
}

// The path alone serves as the key because the size and the digits both derive from it.
std::string PictureRoutes::Cover(const std::string& path, int width, int height) {
  {
    std::lock_guard lock(mutex_);
    if (const auto it = covers_.find(path); it != covers_.end()) return it->second;
  }
  // Made outside the lock: two first requests of one cover may both make it, with the same bytes.
  std::string jpeg = CoverPicture::Jpeg(width, height, std::filesystem::path(path).stem().string());
  std::lock_guard lock(mutex_);
  // If another thread stored this cover meanwhile, emplace keeps that entry and this copy is
  // dropped.
  return covers_.emplace(path, std::move(jpeg)).first->second;
}

std::optional<std::pair<std::string, std::string>> PictureRoutes::Find(const std::string& path) {
  if (!folder_.empty()) {
    std::error_code error;
    // relative_path drops the leading slash; joined with an absolute path, folder_ would be
    // discarded.
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(folder_ / std::filesystem::path(path).relative_path(), error);
    // Whole components are compared: for folder /a/pics, the file /a/pics2/x.jpg stops the match
    // at pics2, so folder_end is not the end and the file is refused.
    const auto [folder_end, file_end] = std::mismatch(folder_.begin(), folder_.end(), file.begin(), file.end());
    if (!error && folder_end == folder_.end() && std::filesystem::is_regular_file(file, error)) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      // False when the file could not be opened; the search then goes on to covers.
      if (in) return std::pair{bytes.str(), TypeOf(file)};
    }
  }
  if (!path.starts_with(kCoverPrefix)) return std::nullopt;
  const std::optional<std::pair<int, int>> size = CoverSize(path);
  if (!size) return std::nullopt;
  return std::pair{Cover(path, size->first, size->second), std::string("image/jpeg")};
}

void PictureRoutes::Serve(const httplib::Request& request, httplib::Response& response) {
  const std::optional<hostcommon::Fault> fault = faults_.Take(request.path, "");
  std::optional<std::pair<std::string, std::string>> picture = Find(request.path);
  const int status = picture ? 200 : 404;
  std::string body = picture ? std::move(picture->first) : std::string("no such picture\n");
  const std::string type = picture ? picture->second : std::string("text/plain; charset=utf-8");
  const std::string outcome =
      hostcommon::ReplySender::Send(server_, request, response, fault, status, std::move(body), type);
  std::string line = "GET " + request.path + " -> " + outcome;
  if (fault) line += " [fault " + fault->Describe() + "]";
  log_.Record(request.path, "", line);
}

}  // namespace vitrina::contenthost
