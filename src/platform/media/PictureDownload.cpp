/*
 * Ends a download on request or on destruction, dropping its callback and telling the loader.
 */
#include "platform/media/PictureDownload.h"

#include "platform/media/PictureLoader.h"

namespace vitrina::media {

PictureDownload::PictureDownload(std::weak_ptr<PictureLoader*> loader, std::string address, Done done)
    : loader_(std::move(loader)), address_(std::move(address)), done_(std::move(done)) {}

PictureDownload::~PictureDownload() { Stop(); }

void PictureDownload::Stop() {
  if (!running()) return;
  stopped_ = true;
  done_ = nullptr;
  // The lock fails once the loader's pointer is gone, so a download may outlive it.
  if (const std::shared_ptr<PictureLoader*> loader = loader_.lock()) (*loader)->Stop(*this);
}

}  // namespace vitrina::media
