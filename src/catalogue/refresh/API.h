#pragma once

#include <cstddef>

#include "platform/engine/Event.h"

namespace vitrina {

// The refresh of the catalogue from the content host, all of it inside one transaction of the
// store (SQLManager::Instance):
//   1. Refresh() begins the transaction and requests the category list;
//   2. its reply keeps the white-listed categories, deletes the stored ones no longer listed and
//      sends one content list request for each new or changed category, all at once;
//   3. each content reply replaces the category's links and videos, then the category record;
//   4. when nothing is pending, links and videos without a category are removed and the
//      transaction is committed. Any failure rolls back every write of the refresh and aborts the
//      requests still on their way.
// The end is announced once per refresh through OnRefreshCompleted.
//
// It reads the runtime services AppSettings (content_host, content_api_key, content_api_secret,
// content_request_timeout_s) and net::HttpClient; a missing or unusable one is logged as an error
// and fails the refresh. Every request of the refresh has the overall limit content_request_timeout_s,
// past which it fails, and with it the refresh. Addresses carry the key and the secret in their
// query, so log lines show them only through net::RedactUrl. A failed request or a refused reply
// is logged as one error line with the reason and the redacted address.
//
// A content reply is read into records on the worker pool while it arrives (ContentFeed,
// MapContentItem); the UI thread only writes, in slices within each frame's budget
// (CatalogueWriter), in the order the replies were read. A store failure in a slice ends the
// refresh as that category's failure. A refresh that changed nothing (no category deleted, no
// content list stored) ends its transaction without clean-up or commit.
//
// The refresh's state belongs to the runtime (see Refresher). This class is its static face: its
// operation and its members act on the current runtime's refresher, made on first use.
// UI thread only, while a runtime exists; the HTTP client delivers every completion there, one at
// a time. With no runtime, the members read as a new runtime's would (not fetching, `force` off,
// only the first subscriber); setting `force`, subscribing and raising throw std::logic_error,
// and Refresh() only logs an error.
class API {
 public:
  // The kind of a category's content request. The refresh always uses Normal; Deleted has no caller.
  enum class TRubric { Normal = 0, Deleted = 1 };

  // Campaign, language and country sent with every request.
  static constexpr const char* CMPID = "2779";
  static constexpr const char* LNG = "ES";
  static constexpr const char* CTY = "ES";

  // Paths and queries of the two requests, after the content host address. Each placeholder is
  // replaced, every occurrence, in the order [API_KEY], [API_SECRET], [CMPID], [LNG], [CTY] and
  // then [RUBID], by its value percent-encoded (net::PercentEncode): values made of letters,
  // digits and "-._~" go in as they stand, and any other character cannot end or split a value.
  static constexpr const char* rubricsURL =
      "/Rubric/List.json?api_key=[API_KEY]&api_secret_key=[API_SECRET]&p=all&cmp=[CMPID]&lng=[LNG]&cty=[CTY]";
  static constexpr const char* songsURL =
      "/Content/List.json?api_key=[API_KEY]&api_secret_key=[API_SECRET]&p=all&preview_inf=true&vod_version_inf=true"
      "&cmp=[CMPID]&rub=[RUBID]&lng=[LNG]&cty=[CTY]";

  // The current runtime's flag, read as a bool: true from the start of a refresh until its end
  // (committed or rolled back).
  class FetchingFlag {
   public:
    operator bool() const;  // NOLINT(google-explicit-constructor): read as the plain flag it was
  };
  static const FetchingFlag fetching;

  // The current runtime's flag, read and set as a bool: when true as the category list reply is
  // handled, every listed category counts as changed. Cleared at the start of every refresh.
  class ForceFlag {
   public:
    operator bool() const;  // NOLINT(google-explicit-constructor): read as the plain flag it was
    // Throws std::logic_error when no runtime exists.
    ForceFlag& operator=(bool on);
  };
  static ForceFlag force;

  // The current runtime's completion event: raised once at the end of every refresh, with true
  // for success. Its first subscriber, there from the start, sets PlayerData::SetLoadedData(true)
  // whatever the result. Subscribe and Raise throw std::logic_error when no runtime exists;
  // unsubscribing then finds nothing.
  class CompletionEvent {
   public:
    using Handler = engine::Event<bool>::Handler;
    using Token = engine::Event<bool>::Token;
    Token Subscribe(Handler handler, const void* owner = nullptr);
    bool Unsubscribe(Token token);
    bool Unsubscribe(const void* owner);
    void Raise(bool success);
    std::size_t Count() const;
    std::size_t CountOf(const void* owner) const;
  };
  static CompletionEvent OnRefreshCompleted;

  // Starts a refresh unless one is running (a caller's subscription to OnRefreshCompleted is then
  // served when the running one ends). A refresh that cannot start (a missing setting or
  // service) ends at once, inside this call, with false. With no runtime, it only logs an error.
  static void Refresh();
};

}  // namespace vitrina
