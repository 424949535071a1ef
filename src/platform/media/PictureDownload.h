#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Texture.h"

namespace vitrina::net {
class HttpRequest;
}

namespace vitrina::media {

class PictureLoader;

// One picture on its way, made by PictureLoader::Load: a transfer (or a file read), then a decode
// on a worker, then the upload on the UI thread. UI thread only.
class PictureDownload {
 public:
  // Runs once on the UI thread, unless the download is stopped first: with the texture, or with
  // a null texture and one line saying what failed, naming the address.
  using Done = std::function<void(std::shared_ptr<const ui::Texture> texture, const std::string& error)>;

  // Stops the download.
  ~PictureDownload();
  PictureDownload(const PictureDownload&) = delete;
  PictureDownload& operator=(const PictureDownload&) = delete;

  const std::string& address() const { return address_; }
  // True until `done` has run or the download was stopped.
  bool running() const { return !finished_ && !stopped_; }

  // Aborts the transfer, cancels a decode that has not started or drops the result of one that
  // has. `done` never runs afterwards. Harmless once finished or stopped.
  void Stop();

 private:
  friend class PictureLoader;
  PictureDownload(std::weak_ptr<PictureLoader*> loader, std::string address, Done done);

  std::weak_ptr<PictureLoader*> loader_;
  std::string address_;
  Done done_;
  std::shared_ptr<net::HttpRequest> request_;
  std::uint64_t decode_task_ = 0;
  bool finished_ = false;
  bool stopped_ = false;
};

}  // namespace vitrina::media
