#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ContentReplyReader.h"
#include "catalogue/Rubric.h"
#include "catalogue/RubricApiResponse.h"
#include "catalogue/Video.h"
#include "catalogue/VideoApiResponse.h"
#include "catalogue/VideoRubricPair.h"
#include "platform/engine/Event.h"

namespace vitrina {

class ContentFeed;

namespace net {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace net

// The refresh of the catalogue from the content host, all of it inside one transaction of the
// store (BBDD::Instance):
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
// Frame budget: a content reply is read into records on the worker pool while it arrives
// (ContentFeed, MapContentItem); the UI thread only writes. A frame writes for at most
// kWriteBudget: a category's writes that do not fit go on in the next frames, inside the same
// transaction, and a category's writes end before the next category's begin (replies are written
// in the order they were read). A request leaves `requests` only once its category is written
// and saved, so the clean-up and commit, in a frame of their own, still come last. Every slice
// checks the refresh number, so a rollback drops the writes still waiting, and a store failure
// in a slice ends the refresh as that category's failure.
// A refresh that changed nothing (no category deleted, no content list stored) ends its
// transaction without clean-up or commit.
//
// State is static, for one runtime at a time: when the runtime in which a refresh ran goes away,
// the state returns to how the process started (no refresh running, no pending request,
// OnRefreshCompleted with only its first subscriber, `force` off).
// UI thread only; the HTTP client delivers every completion there, one at a time.
class API {
 public:
  // The kind of a category's content request. The refresh always uses Normal; Deleted has no caller.
  enum class TRubric { Normal = 0, Deleted = 1 };

  // Campaign, language and country sent with every request.
  static constexpr const char* CMPID = "2779";
  static constexpr const char* LNG = "ES";
  static constexpr const char* CTY = "ES";

  // The UI-thread time a frame may spend on the refresh's writes.
  static constexpr std::chrono::microseconds kWriteBudget{3000};

  // Paths and queries of the two requests, after the content host address. Each placeholder is
  // replaced, every occurrence, in the order [API_KEY], [API_SECRET], [CMPID], [LNG], [CTY] and
  // then [RUBID], by its value percent-encoded (net::PercentEncode): values made of letters,
  // digits and "-._~" go in as they stand, and any other character cannot end or split a value.
  static constexpr const char* rubricsURL =
      "/Rubric/List.json?api_key=[API_KEY]&api_secret_key=[API_SECRET]&p=all&cmp=[CMPID]&lng=[LNG]&cty=[CTY]";
  static constexpr const char* songsURL =
      "/Content/List.json?api_key=[API_KEY]&api_secret_key=[API_SECRET]&p=all&preview_inf=true&vod_version_inf=true"
      "&cmp=[CMPID]&rub=[RUBID]&lng=[LNG]&cty=[CTY]";

  // True from the start of a refresh until its end (committed or rolled back).
  static bool fetching;
  // When true as the category list reply is handled, every listed category counts as changed.
  // Cleared at the start of every refresh.
  static bool force;
  // Raised once at the end of every refresh, with true for success. Its first subscriber, there
  // from the start, sets PlayerData::SetLoadedData(true) whatever the result.
  static engine::Event<bool> OnRefreshCompleted;

  // Starts a refresh unless one is running (a caller's subscription to OnRefreshCompleted is then
  // served when the running one ends). A refresh that cannot start (a missing setting or
  // service) ends at once, inside this call, with false.
  static void Refresh();

 private:
  class RuntimeLink;

  // One category's writes, done in slices by WriteSlices, in this order: the stale links, the
  // videos, their links, then the category record (which also ends the category's request).
  struct CategoryWrite {
    enum class Stage { StaleLinks, Videos, Links, Category };
    std::uint64_t refresh = 0;
    std::shared_ptr<net::HttpRequest> request;
    Rubric r;
    TRubric t = TRubric::Normal;
    std::vector<Video> songs;
    std::vector<VideoRubricPair> stale;
    Stage stage = Stage::StaleLinks;
    std::size_t next = 0;  // the next row of the stage
  };

  // The content list requests of the running refresh not yet handled with success. Emptied at
  // the start of the next refresh.
  static std::vector<std::shared_ptr<net::HttpRequest>> requests;
  // The white-listed categories of the latest category list reply, in reply order.
  static std::vector<Rubric> rubs;
  // The category ids the app shows, as decimal text.
  static const std::vector<std::string> rubricWhiteList;
  // Counts refreshes, so that a completion of an ended refresh is told apart and writes nothing.
  static std::uint64_t refreshNumber;
  // The content list address of the running refresh with every placeholder but [RUBID] replaced.
  static std::string songsAddress;
  // The overall limit of each request of the running refresh.
  static std::chrono::milliseconds requestTimeout;
  // The frame that has run a category's writes or the end of the refresh; -1 for none.
  static long long busyFrame;
  // When the writes of busyFrame began.
  static std::chrono::steady_clock::time_point busySince;
  // The categories whose replies were accepted, in arrival order, waiting for their writes; the
  // front one is being written.
  static std::deque<CategoryWrite> writes;
  // The refresh number for which a later frame's WriteSlices is posted; 0 for none.
  static std::uint64_t slicePostedFor;
  // The running refresh has changed the store (a category deleted, a content list being stored).
  static bool changed;
  // The clean-ups of a refresh that changed the store, run in slices once nothing is pending:
  // the one running and the key its next stretch starts after.
  enum class CleanUp { Pairs, Videos, Done };
  static CleanUp cleanUp;
  static std::int64_t cleanUpAfter;

  static void ClearAll();
  static std::vector<Rubric> GetRubrics(const RubricApiResponse& json);
  static std::vector<Rubric> GetDeletedRubrics(const std::vector<Rubric>& rubrics);
  static std::vector<Rubric> GetUpdatedRubrics(const std::vector<Rubric>& rubrics);
  static void UpdateNormalRubrics();
  static void RefreshVideos(const Rubric& r, TRubric t);
  static void DoNextRequest();
  static void Completed(bool success);

  // The completion of the category list request of refresh number `refresh`.
  static void OnRubricListReceived(std::uint64_t refresh, net::HttpRequest& request, const net::HttpResponse* response);
  // The completion of the content list request of category `r` of refresh number `refresh`,
  // whose body went to `feed`.
  static void OnContentListReceived(std::uint64_t refresh, net::HttpRequest& request, const net::HttpResponse* response,
                                    const Rubric& r, TRubric t, const std::shared_ptr<ContentFeed>& feed);
  // The content list of category `r`, read by its feed, in a later frame than its completion.
  static void OnContentListRead(std::uint64_t refresh, net::HttpRequest& request, ContentReply& reply, const Rubric& r,
                                TRubric t);
  // Runs the queued category writes until this frame's write budget is spent; what is left goes on
  // in the next frame. A failure ends the refresh as a failed content list.
  static void WriteSlices();
  // Writes rows of the front category until `deadline`; true once the category is written.
  static bool WriteSome(CategoryWrite& write, std::chrono::steady_clock::time_point deadline);
  // The clean-ups of a successful refresh, in stretches until this frame's write budget is spent,
  // going on in the next frames; then the end of the refresh. A failure fails the refresh.
  static void CleanUpSlices();
  // Goes on with the refresh's slices in a later frame (the writes left, else the clean-ups),
  // unless that is posted already.
  static void ContinueNextFrame();
  // The end of this frame's write budget, the budget starting with the frame's first write.
  static std::chrono::steady_clock::time_point WriteDeadline();

  static std::vector<Video> GetVideos(const VideoApiResponse& json, TRubric t, const Rubric& r);
  static std::vector<VideoRubricPair> GetDeletedPairsFromRubric(std::int32_t rubricId, const std::vector<Video>& songs);
  // The elements of `videos` new in the category or newer than the stored copy (all of them
  // when `force` is set). The content list handler stores every video and does not call it.
  static std::vector<Video> GetUpdatedVideosFromRubric(std::int32_t rubricId, const std::vector<Video>& videos);

  // The address template `path` after the content host address, with the key, secret, campaign,
  // language and country put in. Empty, with an error line naming the key, when a setting is
  // missing.
  static std::string ContentAddress(std::string_view path);
  // The content_request_timeout_s setting (its default without settings); none, with an error
  // line naming the key, when its value is not a whole number of seconds above 0.
  static std::optional<std::chrono::seconds> RequestTimeout();
  // Why `request` brought no complete reply: its state and error.
  static std::string NoReply(const net::HttpRequest& request);
  // Logs that `what` failed for `reason`, with the request's redacted address, and ends the
  // refresh with failure.
  static void Fail(std::string_view what, const net::HttpRequest& request, std::string_view reason);
  // The runtime's HTTP client. Throws std::runtime_error when none is registered.
  static net::HttpClient& Client();
  // `text` as a 32-bit decimal integer (ParseDecimalId). Throws std::invalid_argument naming `what`.
  static std::int32_t ParseId(const std::string& text, std::string_view what);
  // True when the current frame has already run a category's writes or the end of the refresh:
  // `step` is then posted to run in a later frame. Otherwise the frame is taken for the caller.
  static bool PostponeIfFrameTaken(std::function<void()> step);
  // Rolls the store's transaction back and aborts the requests still on their way.
  static void Abandon();
  // Back to how the process started; the runtime's RuntimeLink calls it as the runtime goes.
  static void Forget();
  static engine::Event<bool> InitialOnRefreshCompleted();
};

}  // namespace vitrina
