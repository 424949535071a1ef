#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/refresh/API.h"
#include "catalogue/refresh/CatalogueWriter.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "catalogue/wire/ContentReplyReader.h"
#include "catalogue/wire/RubricApiResponse.h"
#include "catalogue/wire/VideoApiResponse.h"
#include "platform/engine/Event.h"

namespace vitrina {

class ContentFeed;

namespace engine {
class Runtime;
}

namespace net {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace net

// The catalogue refresh of one runtime: its steps (described at API, its static face) and all of
// its state, a runtime service made on first use (Of) and released with the runtime. A runtime's
// refresh, its pending requests and its subscribers therefore end with it, and the next runtime
// starts as the process did: no refresh running, nothing pending, OnRefreshCompleted with only
// its first subscriber, `force` off. Completions of requests, worker tasks and posted steps hold
// the refresher weakly and do nothing once it is gone, or once their refresh has ended.
// UI thread only, while its runtime exists; the HTTP client and the worker pool deliver every
// completion there, one at a time, in the frame loop. Its writes to the store go through its
// CatalogueWriter, in budgeted slices.
class Refresher : public std::enable_shared_from_this<Refresher>, private CatalogueWriter::Listener {
 public:
  using TRubric = API::TRubric;

  // Made by Of; `runtime` owns it.
  explicit Refresher(engine::Runtime& runtime);
  Refresher(const Refresher&) = delete;
  Refresher& operator=(const Refresher&) = delete;

  // The runtime's refresher, made and registered on first use.
  static Refresher& Of(engine::Runtime& runtime);
  // The current runtime's refresher; null when no runtime exists or it has made none yet.
  static Refresher* Find();

  // True from the start of a refresh until its end (committed or rolled back).
  bool fetching() const { return fetching_; }
  // When true as the category list reply is handled, every listed category counts as changed.
  // Cleared at the start of every refresh.
  bool force() const { return force_; }
  void SetForce(bool on) { force_ = on; }
  // Raised once at the end of every refresh, with true for success. Its first subscriber, there
  // from the start, sets PlayerData::SetLoadedData(true) whatever the result.
  engine::Event<bool>& onRefreshCompleted() { return on_refresh_completed_; }

  // Starts a refresh unless one is running; one that cannot start ends at once, inside this call,
  // with false.
  //
  // Damage: a store whose connection met damage (SQLManager::damaged: a read or a write of anyone,
  // the refresh's own included) has its file set aside and a new one made (SetAsideDamaged) as a
  // refresh begins, and again as it ends, when the refresh starts over once on the new file before
  // its end is announced: the one announcement then tells how the new file was filled.
  void Refresh();

  // The refresh's writes to the store, and the knob of their frame budget.
  CatalogueWriter& writer() { return *writer_; }
  const CatalogueWriter& writer() const { return *writer_; }

  // The videos of a content list reply for category `r`, mapped as the content list reader maps
  // them (MapContentItem: items that do not map are skipped, the others keep their place in the
  // list). `t` has no effect.
  std::vector<Video> GetVideos(const VideoApiResponse& json, TRubric t, const Rubric& r);
  // The category's stored links whose video is not in `songs`, in stored order, in one read. The
  // writer finds the same links in budgeted stages instead.
  std::vector<VideoRubricPair> GetDeletedPairsFromRubric(std::int32_t rubricId, const std::vector<Video>& songs);
  // The elements of `videos` new in the category or newer than the stored copy (all of them
  // when `force` is set). The content list handler stores every video and does not call it.
  std::vector<Video> GetUpdatedVideosFromRubric(std::int32_t rubricId, const std::vector<Video>& videos);

 private:
  // The category ids the app shows, as decimal text.
  static const std::vector<std::string> rubricWhiteList;

  void ClearAll();
  std::vector<Rubric> GetDeletedRubrics(const std::vector<Rubric>& rubrics);
  std::vector<Rubric> GetUpdatedRubrics(const std::vector<Rubric>& rubrics);
  void UpdateNormalRubrics();
  void RefreshVideos(const Rubric& r, TRubric t);
  void DoNextRequest();
  void Completed(bool success);
  // The steps of Refresh, also those of a start over.
  void Begin();
  // A damaged store's file set aside; false (logged) when that cannot be done.
  bool SetAsideIfDamaged();

  // The completion of the category list request of refresh number `refresh`.
  void OnRubricListReceived(std::uint64_t refresh, net::HttpRequest& request, const net::HttpResponse* response);
  // The completion of the content list request of category `r` of refresh number `refresh`,
  // whose body went to `feed`.
  void OnContentListReceived(std::uint64_t refresh, net::HttpRequest& request, const net::HttpResponse* response,
                             const Rubric& r, TRubric t, const std::shared_ptr<ContentFeed>& feed);
  // The content list of category `r`, read by its feed, in a later frame than its completion:
  // handed to the writer.
  void OnContentListRead(std::uint64_t refresh, net::HttpRequest& request, ContentReply& reply, const Rubric& r,
                         TRubric t);

  // CatalogueWriter::Listener: a written category ends its request and the refresh goes on; a
  // store failure fails the refresh.
  void CategoryWritten(const std::shared_ptr<net::HttpRequest>& request) override;
  void CategoryFailed(const Rubric& r, net::HttpRequest& request, std::string_view reason) override;
  void CleanedUp() override;
  void CleanUpFailed(std::string_view reason) override;

  // The address template `path` after the content host address, with the key, secret, campaign,
  // language and country put in. Empty, with an error line naming the key, when a setting is
  // missing.
  std::string ContentAddress(std::string_view path) const;
  // The content_request_timeout_s setting (its default without settings); none, with an error
  // line naming the key, when its value is not a whole number of seconds above 0.
  std::optional<std::chrono::seconds> RequestTimeout() const;
  // Logs that `what` failed for `reason`, with the request's redacted address, and ends the
  // refresh with failure.
  void Fail(std::string_view what, const net::HttpRequest& request, std::string_view reason);
  // The runtime's HTTP client. Throws std::runtime_error when none is registered.
  net::HttpClient& Client() const;
  // True when the current frame has already run a slice of the writer or the end of the refresh:
  // `step` is then posted to run in a later frame. Otherwise the frame is taken for the caller.
  bool PostponeIfFrameTaken(std::function<void(Refresher&)> step);
  // Posts `step` to run on the UI thread in a later frame, while this refresher exists.
  void PostWhileAlive(std::function<void(Refresher&)> step);
  // Rolls the store's transaction back and aborts the requests still on their way.
  void Abandon();

  engine::Runtime& runtime_;
  bool fetching_ = false;
  bool started_over_ = false;  // the refresh has started over on a new file once
  bool force_ = false;
  engine::Event<bool> on_refresh_completed_;
  // The content list requests of the running refresh not yet handled with success. Emptied at
  // the start of the next refresh.
  std::vector<std::shared_ptr<net::HttpRequest>> requests_;
  // The white-listed categories of the latest category list reply, in reply order.
  std::vector<Rubric> rubs_;
  // Counts refreshes, so that a completion of an ended refresh is told apart and writes nothing.
  std::uint64_t refresh_number_ = 0;
  // The content list address of the running refresh with every placeholder but [RUBID] replaced.
  std::string songs_address_;
  // The overall limit of each request of the running refresh.
  std::chrono::milliseconds request_timeout_{0};
  std::shared_ptr<CatalogueWriter> writer_;
};

}  // namespace vitrina
