#include "platform/engine/ThreadName.h"

#include <pthread.h>

namespace vitrina::engine {

namespace {

// The longest name the system keeps, without its terminating NUL.
constexpr std::size_t kMaxNameBytes = 15;

}  // namespace

void ThreadName::Set(std::string_view name) {
  const std::string kept(name.substr(0, kMaxNameBytes));
  pthread_setname_np(pthread_self(), kept.c_str());
}

std::string ThreadName::Get() {
  char name[kMaxNameBytes + 1] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return {};
  return name;
}

}  // namespace vitrina::engine
