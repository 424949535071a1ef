#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "content-host/ContentHost.h"
#include "platform/engine/Runtime.h"

namespace vitrina::testing {

// The content host serving the test media, kept in the build folder so they are made once.
// Only for test programs, which get VITRINA_BINARY_DIR from the build.
inline contenthost::HostSettings MediaHostSettings() {
  contenthost::HostSettings settings;
  settings.apiKey = "key";
  settings.apiSecret = "secret";
  settings.mediaFolder = std::string(VITRINA_BINARY_DIR) + "/test-media";
  return settings;
}

class MediaHost {
 public:
  MediaHost() : host_(MediaHostSettings()) { host_.Start(); }
  contenthost::ContentHost& host() { return host_; }
  // "http://127.0.0.1:PORT/media/NAME"
  std::string Url(const std::string& name) const { return host_.address() + "/media/" + name; }

 private:
  contenthost::ContentHost host_;
};

// Runs frames of the runtime on the real clock (a frame at most every 5 ms) until `done` holds
// after a frame or `timeout` has passed. Returns whether `done` held.
inline bool RunFramesUntil(engine::Runtime& runtime, const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  auto last = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = std::chrono::steady_clock::now();
    runtime.Step(std::chrono::duration<float>(now - last).count());
    last = now;
    if (done()) return true;
  }
  return false;
}

// Runs frames on the real clock for `duration`.
inline void RunFramesFor(engine::Runtime& runtime, std::chrono::milliseconds duration) {
  RunFramesUntil(runtime, [] { return false; }, duration);
}

}  // namespace vitrina::testing
