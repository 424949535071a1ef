#include "platform/media/PictureLoader.h"

#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"
#include "platform/media/PictureDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "platform/net/UrlRedaction.h"
#include "platform/ui/TextureUploader.h"

namespace vitrina::media {

namespace {

constexpr std::string_view kFileScheme = "file://";

bool HasScheme(std::string_view address, std::string_view scheme) {
  if (address.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  }
  return true;
}

// The local path of "file:///PATH" or "file://localhost/PATH", percent-escapes decoded; empty when
// the address names another host or an escape is broken.
std::string LocalPath(std::string_view address) {
  std::string_view rest = address.substr(kFileScheme.size());
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (!rest.starts_with('/')) return {};
  std::string path;
  return net::PercentDecode(rest, path) ? path : std::string();
}

// Worker: the whole file, refused past the picture body limit.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the file");
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure. It has to be caught before the cast below, which would turn it into
  // a huge size.
  if (size < 0) throw std::runtime_error("cannot read the file");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::size_t>(size) > PictureLoader::kMaxBodyBytes) {
    throw std::runtime_error("the file is larger than " + std::to_string(PictureLoader::kMaxBodyBytes) + " bytes");
  }
  in.seekg(0, std::ios::beg);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that became shorter since it was measured fails here instead of leaving zero bytes at
  // the end.
  if (!in.read(bytes.data(), size)) throw std::runtime_error("cannot read the file");
  return bytes;
}

}  // namespace

// self_ serves as a life token: the completions keep weak copies, which expire with the loader and
// are tested before `this` is used.
PictureLoader::PictureLoader(engine::Runtime& runtime)
    : runtime_(runtime), self_(std::make_shared<PictureLoader*>(this)) {}

PictureLoader::~PictureLoader() = default;

PictureLoader& PictureLoader::Of(engine::Runtime& runtime) {
  if (PictureLoader* loader = runtime.Service<PictureLoader>()) return *loader;
  auto loader = std::make_shared<PictureLoader>(runtime);
  runtime.SetService(loader);
  return *loader;
}

std::shared_ptr<PictureDownload> PictureLoader::Load(const std::string& address, PictureDownload::Done done) {
  std::shared_ptr<PictureDownload> download(new PictureDownload(self_, address, std::move(done)));
  if (runtime_.Service<ui::TextureUploader>() == nullptr) {
    Fail(download, "no renderer to show it");
    return download;
  }
  if (!HasScheme(address, kFileScheme)) {
    Fetch(download);
    return download;
  }
  std::string path = LocalPath(address);
  if (path.empty()) {
    Fail(download, "not a local file address");
  } else {
    // The file is opened inside the work, so the disk is not touched on the calling thread.
    Decode(download, [path = std::move(path)] { return PictureDecoder::Decode(ReadWholeFile(path)); });
  }
  return download;
}

void PictureLoader::Fetch(const std::shared_ptr<PictureDownload>& download) {
  net::HttpClient* http = runtime_.Service<net::HttpClient>();
  if (http == nullptr) {
    Fail(download, "no HTTP client");
    return;
  }
  // Weak, because the download holds the request: a strong reference in the callback would let the
  // request keep its own download alive after the caller let go.
  const std::weak_ptr<PictureDownload> weak = download;
  download->request_ = http->Create(
      download->address(), net::Method::Get,
      [this, weak, link = std::weak_ptr<PictureLoader*>(self_)](net::HttpRequest& request,
                                                                const net::HttpResponse* response) {
        const std::shared_ptr<PictureDownload> download = weak.lock();
        if (!download || !download->running() || link.expired()) return;
        download->request_.reset();
        if (response == nullptr) {
          Fail(download, request.error().empty() ? std::string(net::ToString(request.state())) : request.error());
        } else if (response->statusCode() < 200 || response->statusCode() > 299) {
          Fail(download, "HTTP status " + std::to_string(response->statusCode()));
        } else {
          // Behind a shared pointer, so that copies of the work share one body, which may be 8
          // MiB.
          auto body = std::make_shared<const std::string>(response->body());
          Decode(download, [body] { return PictureDecoder::Decode(*body); });
        }
      });
  download->request_->SetMaxBodyBytes(kMaxBodyBytes);
  download->request_->Send();
}

// The task's id stays in decode_task_ while the work is pending, so that Stop can cancel it; 0
// means there is none.
void PictureLoader::Decode(const std::shared_ptr<PictureDownload>& download, std::function<Bc1Picture()> work) {
  const std::weak_ptr<PictureDownload> weak = download;
  download->decode_task_ = engine::WorkerPool::Of(runtime_).Run(
      std::move(work),
      [this, weak, link = std::weak_ptr<PictureLoader*>(self_)](engine::WorkOutcome<Bc1Picture> outcome) {
        const std::shared_ptr<PictureDownload> download = weak.lock();
        if (!download || !download->running() || link.expired()) return;
        download->decode_task_ = 0;
        std::shared_ptr<const ui::Texture> texture;
        std::string error;
        // Exceptions from outcome.get() or from the upload become the error text, so `done` still
        // hears of them.
        try {
          texture = Upload(outcome.get(), error);
        } catch (const std::exception& failure) {
          error = failure.what();
        }
        if (!texture) error = "Picture " + net::RedactUrl(download->address()) + ": " + error;
        Finish(*download, std::move(texture), error);
      });
}

// The text is built now, but the posted task holds the download weakly: if the caller drops it
// before the queue runs, nothing is reported.
void PictureLoader::Fail(const std::shared_ptr<PictureDownload>& download, const std::string& reason) {
  const std::string error = "Picture " + net::RedactUrl(download->address()) + ": " + reason;
  // Never inside Load: the caller learns of the failure from the frame loop, as of any other.
  runtime_.mainThread().Post([weak = std::weak_ptr<PictureDownload>(download), error] {
    if (const std::shared_ptr<PictureDownload> download = weak.lock()) Finish(*download, nullptr, error);
  });
}

void PictureLoader::Finish(PictureDownload& download, std::shared_ptr<const ui::Texture> texture,
                           const std::string& error) {
  // A download that is no longer running is left alone, so `done` runs at most once.
  if (!download.running()) return;
  download.finished_ = true;
  // Taken out before the call, so the download is already finished and holds no callback while
  // `done` runs. The explicit null is needed because a moved-from std::function has an unspecified
  // value.
  PictureDownload::Done done = std::move(download.done_);
  download.done_ = nullptr;
  if (done) done(std::move(texture), error);
}

// Ends whichever stage is pending without running `done` itself. Both fields are cleared, so a
// second call finds nothing to stop.
void PictureLoader::Stop(PictureDownload& download) {
  if (download.request_) {
    download.request_->Abort();
    download.request_.reset();
  }
  if (download.decode_task_ != 0) {
    // Looked up with Service rather than Of, as a pool need not be made just to cancel.
    if (engine::WorkerPool* pool = runtime_.Service<engine::WorkerPool>()) pool->Cancel(download.decode_task_);
    download.decode_task_ = 0;
  }
}

std::shared_ptr<const ui::Texture> PictureLoader::Upload(const Bc1Picture& picture, std::string& error) {
  // Asked for again, since the renderer that Load saw may have gone while the picture was fetched
  // and decoded.
  ui::TextureUploader* uploader = runtime_.Service<ui::TextureUploader>();
  if (uploader == nullptr) {
    error = "no renderer to show it";
    return nullptr;
  }
  return uploader->UploadBc1(picture.width, picture.height, picture.blocks, error);
}

}  // namespace vitrina::media
