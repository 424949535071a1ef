/*
 * Gives the catalogue refresh a static face: the flags, the event and Refresh pass each use on to
 * the Refresher of the current runtime. Reading and unsubscribing look for an existing refresher
 * and have a fixed answer when there is none. Setting force, subscribing, raising and refreshing
 * obtain one through Refresher::Of, and so need a running runtime.
 */
#include "catalogue/refresh/API.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "catalogue/refresh/Refresher.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina {

namespace {

// The current runtime's refresher, made on first use. Throws std::logic_error, naming `what`,
// when no runtime exists.
Refresher& CurrentRefresher(const char* what) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) throw std::logic_error(std::string("API: ") + what + " needs a running runtime");
  return Refresher::Of(*runtime);
}

// A new runtime's event holds only its first subscriber.
constexpr std::size_t kInitialSubscribers = 1;

}  // namespace

// These objects hold no state of their own; what they show changes with the refresher found at the
// moment of use.
const API::FetchingFlag API::fetching;
API::ForceFlag API::force;
API::CompletionEvent API::OnRefreshCompleted;

API::FetchingFlag::operator bool() const {
  const Refresher* refresher = Refresher::Find();
  return refresher != nullptr && refresher->fetching();
}

API::ForceFlag::operator bool() const {
  const Refresher* refresher = Refresher::Find();
  return refresher != nullptr && refresher->force();
}

// Throws std::logic_error without a runtime, as there is no refresher to keep the setting.
API::ForceFlag& API::ForceFlag::operator=(bool on) {
  CurrentRefresher("setting force").SetForce(on);
  return *this;
}

// The token comes from this refresher's event, so it has meaning there and not in the event of a
// later runtime.
API::CompletionEvent::Token API::CompletionEvent::Subscribe(Handler handler, const void* owner) {
  Refresher& refresher = CurrentRefresher("subscribing to OnRefreshCompleted");
  return refresher.onRefreshCompleted().Subscribe(std::move(handler), owner);
}

bool API::CompletionEvent::Unsubscribe(Token token) {
  Refresher* refresher = Refresher::Find();
  return refresher != nullptr && refresher->onRefreshCompleted().Unsubscribe(token);
}

// False also when no refresher exists, so a loop that unsubscribes until false ends during
// shutdown too.
bool API::CompletionEvent::Unsubscribe(const void* owner) {
  Refresher* refresher = Refresher::Find();
  return refresher != nullptr && refresher->onRefreshCompleted().Unsubscribe(owner);
}

void API::CompletionEvent::Raise(bool success) {
  CurrentRefresher("raising OnRefreshCompleted").onRefreshCompleted().Raise(success);
}

// Without a refresher this answers 1, the count a new event starts with, while CountOf answers 0
// for an owner.
std::size_t API::CompletionEvent::Count() const {
  Refresher* refresher = Refresher::Find();
  return refresher != nullptr ? refresher->onRefreshCompleted().Count() : kInitialSubscribers;
}

std::size_t API::CompletionEvent::CountOf(const void* owner) const {
  Refresher* refresher = Refresher::Find();
  return refresher != nullptr ? refresher->onRefreshCompleted().CountOf(owner) : 0;
}

// Unlike Subscribe and Raise, a missing runtime is logged here and not thrown.
void API::Refresh() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    engine::Log::Error("API: the refresh could not start: no runtime is running");
    return;
  }
  Refresher::Of(*runtime).Refresh();
}

}  // namespace vitrina
