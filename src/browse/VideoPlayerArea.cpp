/*
 * Searches the current runtime's screen anew on each call, giving null when no runtime is current.
 */
#include "browse/VideoPlayerArea.h"

#include "platform/engine/Runtime.h"

namespace vitrina {

VideoPlayerArea* VideoPlayerArea::Find() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr ? runtime->screen().FindObjectOfType<VideoPlayerArea>(true) : nullptr;
}

}  // namespace vitrina
