/*
 * Searches the running screen for the login overlay at each call, without keeping the result.
 */
#include "navigation/LoginOverlay.h"

#include "platform/engine/Runtime.h"

namespace vitrina {

LoginOverlay* LoginOverlay::Find() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr ? runtime->screen().FindObjectOfType<LoginOverlay>(true) : nullptr;
}

}  // namespace vitrina
