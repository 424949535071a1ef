#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/Bc1Picture.h"
#include "platform/media/PictureDownload.h"

namespace vitrina::engine {
class Runtime;
}

namespace vitrina::media {

// The platform's picture download, a runtime service: PictureLoader::Of(runtime).
// "http://" and "https://" addresses are fetched with a GET through the runtime's HttpClient
// (its connect and stall time-outs, a body limit of kMaxBodyBytes); "file://" addresses are read
// from the local file on a worker. The body's header is checked, then it is decoded and
// block-compressed (BC1, no mipmaps) on the runtime's worker pool, never on the UI thread or the
// network thread; the finished texture is uploaded on the UI thread, where the download's `done`
// runs, through the runtime's ui::TextureUploader (the renderer's). A transport failure, a reply
// other than 2xx, a missing file, a body that is not an acceptable picture (see PictureHeader) or
// a refused upload ends the download with an error naming the address; so does a run without a
// renderer, at once, without downloading anything.
// UI thread only.
class PictureLoader {
 public:
  static constexpr std::size_t kMaxBodyBytes = 8u * 1024u * 1024u;

  explicit PictureLoader(engine::Runtime& runtime);
  // Downloads still running never finish: their `done` does not run.
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // The runtime's loader, made on first use.
  static PictureLoader& Of(engine::Runtime& runtime);

  // Starts a download of `address`. It runs while the caller holds it: letting go of it stops it.
  std::shared_ptr<PictureDownload> Load(const std::string& address, PictureDownload::Done done);


 private:
  friend class PictureDownload;
  void Fetch(const std::shared_ptr<PictureDownload>& download);
  // Runs `work` (which reads or decodes) on the worker pool and finishes the download with its result.
  void Decode(const std::shared_ptr<PictureDownload>& download, std::function<Bc1Picture()> work);
  void Fail(const std::shared_ptr<PictureDownload>& download, const std::string& reason);
  // UI thread: the drawable texture of a compressed picture; null with `error` set.
  std::shared_ptr<const ui::Texture> Upload(const Bc1Picture& picture, std::string& error);
  static void Finish(PictureDownload& download, std::shared_ptr<const ui::Texture> texture, const std::string& error);
  void Stop(PictureDownload& download);

  engine::Runtime& runtime_;
  std::shared_ptr<PictureLoader*> self_;
};

}  // namespace vitrina::media
