#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vitrina::engine {

// A callback list in the app's sense of "event".
// Subscribers are called in subscription order over a snapshot taken when Raise starts, so a
// subscriber may subscribe or unsubscribe (itself or others) while it is being called; changes
// take effect from the next Raise. A subscriber added twice is called twice.
// UI thread only.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // Adds a subscriber. `owner` identifies it for Unsubscribe(owner); it may be null.
  Token Subscribe(Handler handler, const void* owner = nullptr) {
    const Token token = ++last_token_;
    entries_.push_back({token, owner, std::make_shared<Handler>(std::move(handler))});
    return token;
  }

  // Removes the subscription with this token. Returns false when there is none.
  bool Unsubscribe(Token token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->token == token) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Removes one subscription of `owner`: the one added last, as a delegate removal does.
  // Returns false when `owner` has none.
  bool Unsubscribe(const void* owner) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->owner == owner) {
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) const {
    std::vector<std::shared_ptr<Handler>> snapshot;
    snapshot.reserve(entries_.size());
    for (const Entry& entry : entries_) snapshot.push_back(entry.handler);
    for (const auto& handler : snapshot) (*handler)(args...);
  }

  std::size_t Count() const { return entries_.size(); }
  std::size_t CountOf(const void* owner) const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) count += entry.owner == owner ? 1 : 0;
    return count;
  }
  void Clear() { entries_.clear(); }

  // A class-level event starts with one subscriber that does nothing, so raising it is always
  // safe and later subscribers run after it.
  static Event WithNoOpSubscriber() {
    Event event;
    event.Subscribe([](Args...) {});
    return event;
  }

 private:
  struct Entry {
    Token token;
    const void* owner;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> entries_;
  Token last_token_ = 0;
};

}  // namespace vitrina::engine
