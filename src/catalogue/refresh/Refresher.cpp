#include "catalogue/refresh/Refresher.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "account/PlayerData.h"
#include "catalogue/store/SQLManager.h"
#include "catalogue/wire/ContentFeed.h"
#include "catalogue/wire/ContentMapping.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/UiThread.h"
#include "platform/engine/WorkerPool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/JsonMapping.h"
#include "platform/net/UrlEncoding.h"
#include "platform/net/UrlRedaction.h"
#include "platform/store/DateTime.h"
#include "util/AppSettings.h"

// Index:
//   1. state, and its place in the runtime
//   2. the driver: Refresh, DoNextRequest, Completed
//   3. the category list
//   4. the content lists

namespace vitrina {

namespace {

constexpr int kReplySuccess = 200;
constexpr std::size_t kMaxContentListBytes = std::size_t{512} * 1024 * 1024;

// Every `placeholder` of `text` replaced by `value`, percent-encoded.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  const std::string encoded = net::PercentEncode(value);
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + encoded.size())) {
    text.replace(at, placeholder.size(), encoded);
  }
}

// Why a reply that arrived whole is refused, or empty when it is accepted.
std::string ReplyFault(int code, int error, bool hasList) {
  if (code != kReplySuccess) return "the reply's code is " + std::to_string(code);
  if (error != 0) return "the reply's error is " + std::to_string(error);
  if (!hasList) return "the reply holds no data.data list";
  return {};
}

// Why `request` brought no complete reply: its state and error.
std::string NoReply(const net::HttpRequest& request) {
  std::string reason = "no complete reply (" + std::string(net::ToString(request.state()));
  if (!request.error().empty()) reason += ": " + request.error();
  return reason + ")";
}

}  // namespace

// 1. state, and its place in the runtime

const std::vector<std::string> Refresher::rubricWhiteList = {"59281", "59251", "59227", "59219", "59269", "59215"};

Refresher::Refresher(engine::Runtime& runtime)
    : runtime_(runtime),
      writer_(std::make_shared<CatalogueWriter>(runtime, static_cast<CatalogueWriter::Listener&>(*this))) {
  // Once stored, the setting is not written again: each write syncs the preference file to disk.
  on_refresh_completed_.Subscribe([](bool) {
    if (!PlayerData::LoadedData()) PlayerData::SetLoadedData(true);
  });
}

Refresher& Refresher::Of(engine::Runtime& runtime) {
  if (Refresher* existing = runtime.Service<Refresher>()) return *existing;
  auto created = std::make_shared<Refresher>(runtime);
  Refresher& refresher = *created;
  runtime.SetService<Refresher>(std::move(created));
  return refresher;
}

Refresher* Refresher::Find() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr ? runtime->Service<Refresher>() : nullptr;
}

void Refresher::PostWhileAlive(std::function<void(Refresher&)> step) {
  runtime_.mainThread().Post([weak = weak_from_this(), step = std::move(step)] {
    if (const std::shared_ptr<Refresher> self = weak.lock()) step(*self);
  });
}

void Refresher::ClearAll() {
  requests_.clear();
  rubs_.clear();
  force_ = false;
}

std::string Refresher::ContentAddress(std::string_view path) const {
  const AppSettings* settings = runtime_.Service<AppSettings>();
  bool complete = true;
  const auto setting = [&](const char* key) {
    std::optional<std::string> value = settings != nullptr ? settings->Get(key) : std::nullopt;
    if (!value) {
      engine::Log::Error(std::string("API: the setting \"") + key + "\" is missing");
      complete = false;
    }
    return value.value_or("");
  };
  const std::string host = setting(AppSettings::kContentHost);
  const std::string key = setting(AppSettings::kContentApiKey);
  const std::string secret = setting(AppSettings::kContentApiSecret);
  if (!complete) return {};
  std::string address = host + std::string(path);
  ReplaceAll(address, "[API_KEY]", key);
  ReplaceAll(address, "[API_SECRET]", secret);
  ReplaceAll(address, "[CMPID]", API::CMPID);
  ReplaceAll(address, "[LNG]", API::LNG);
  ReplaceAll(address, "[CTY]", API::CTY);
  return address;
}

std::optional<std::chrono::seconds> Refresher::RequestTimeout() const {
  const AppSettings* settings = runtime_.Service<AppSettings>();
  if (settings == nullptr) return AppSettings::kDefaultContentRequestTimeout;
  std::optional<std::chrono::seconds> timeout = settings->ContentRequestTimeout();
  if (!timeout) {
    engine::Log::Error(std::string("API: the setting \"") + AppSettings::kContentRequestTimeout +
                       "\" is not a whole number of seconds above 0");
  }
  return timeout;
}

void Refresher::Fail(std::string_view what, const net::HttpRequest& request, std::string_view reason) {
  engine::Log::Error("API: " + std::string(what) + " failed: " + std::string(reason) + " (" +
                     net::RedactUrl(request.url()) + ")");
  Completed(false);
}

net::HttpClient& Refresher::Client() const {
  net::HttpClient* client = runtime_.Service<net::HttpClient>();
  if (client == nullptr) throw std::runtime_error("no HTTP client is registered");
  return *client;
}

// 2. the driver

void Refresher::Refresh() {
  engine::UiThread::Check("Refresher::Refresh");
  if (fetching_) return;
  started_over_ = false;
  Begin();
}

void Refresher::Begin() {
  ClearAll();
  fetching_ = true;
  const std::uint64_t refresh = ++refresh_number_;
  writer_->Begin(refresh);
  try {
    if (!SetAsideIfDamaged()) {
      Completed(false);
      return;
    }
    SQLManager::Store().BeginTransaction();
    const std::string address = ContentAddress(API::rubricsURL);
    const std::optional<std::chrono::seconds> timeout = RequestTimeout();
    if (address.empty() || !timeout) {
      Completed(false);
      return;
    }
    request_timeout_ = *timeout;
    songs_address_ = ContentAddress(API::songsURL);
    net::HttpClient& client = Client();
    const std::shared_ptr<net::HttpRequest> request =
        client.Create(address, net::Method::Get,
                      [weak = weak_from_this(), refresh](net::HttpRequest& done, const net::HttpResponse* response) {
                        if (const std::shared_ptr<Refresher> self = weak.lock()) {
                          self->OnRubricListReceived(refresh, done, response);
                        }
                      });
    request->SetCacheEnabled(false);
    request->SetTimeout(request_timeout_);
    request->SetBodyParser([](const std::string& body) -> std::any { return net::FromJson<RubricApiResponse>(body); });
    request->Send();
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("API: the refresh could not start: ") + failure.what());
    Completed(false);
  }
}

bool Refresher::PostponeIfFrameTaken(std::function<void(Refresher&)> step) {
  if (writer_->TakeFrame()) return false;
  PostWhileAlive(std::move(step));
  return true;
}

void Refresher::DoNextRequest() {
  if (!requests_.empty()) return;
  if (writer_->cleanUpLeft()) {
    writer_->CleanUp();
    return;
  }
  const std::uint64_t refresh = refresh_number_;
  const bool postponed = PostponeIfFrameTaken([refresh](Refresher& self) {
    if (self.fetching_ && refresh == self.refresh_number_) self.DoNextRequest();
  });
  if (!postponed) Completed(true);
}

void Refresher::Completed(bool success) {
  if (!fetching_) return;
  fetching_ = false;
  writer_->End();
  if (success && !writer_->changed()) {
    // Nothing was written: the transaction ends as it began, with no clean-up and no commit.
    Abandon();
  } else if (success) {
    // The clean-ups have run in slices before (CatalogueWriter::CleanUp).
    try {
      SQLManager::Store().Commit();
    } catch (const std::exception& failure) {
      engine::Log::Error(std::string("API: the refreshed catalogue could not be committed: ") + failure.what());
      success = false;
    }
  }
  if (!success) Abandon();
  SQLManager* store = SQLManager::Instance();
  if (!started_over_ && store != nullptr && store->damaged()) {
    // Damage is no failed refresh: the catalogue is fetched again into a new file.
    started_over_ = true;
    if (success) Abandon();
    engine::Log::Error("API: the catalogue file met damage; the refresh starts over on a new file");
    Begin();
    return;
  }
  on_refresh_completed_.Raise(success);
}

bool Refresher::SetAsideIfDamaged() {
  SQLManager& store = SQLManager::Store();
  if (!store.damaged()) return true;
  try {
    store.SetAsideDamaged();
    return true;
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("API: the damaged catalogue file could not be set aside: ") + failure.what());
    return false;
  }
}

void Refresher::Abandon() {
  try {
    SQLManager* store = SQLManager::Instance();
    if (store != nullptr && store->IsInTransaction()) store->Rollback();
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("API: the refresh could not be rolled back: ") + failure.what());
  }
  for (const std::shared_ptr<net::HttpRequest>& request : requests_) request->Abort();
}

// 3. the category list

void Refresher::OnRubricListReceived(std::uint64_t refresh, net::HttpRequest& request,
                                     const net::HttpResponse* response) {
  if (!fetching_ || refresh != refresh_number_) return;
  try {
    if (response == nullptr || request.state() != net::RequestState::Finished) {
      Fail("the category list", request, NoReply(request));
      return;
    }
    const RubricApiResponse& reply = response->Parsed<RubricApiResponse>();
    if (const std::string fault = ReplyFault(reply.code, reply.error, reply.data.data.has_value()); !fault.empty()) {
      Fail("the category list", request, fault);
      return;
    }
    rubs_.clear();
    for (Rubric& rubric : MapRubrics(reply)) {
      const std::string id = std::to_string(rubric.Id);
      if (std::find(rubricWhiteList.begin(), rubricWhiteList.end(), id) != rubricWhiteList.end()) {
        rubs_.push_back(std::move(rubric));
      }
    }
    UpdateNormalRubrics();
  } catch (const std::exception& failure) {
    Fail("the category list", request, failure.what());
  }
}

std::vector<Rubric> Refresher::GetDeletedRubrics(const std::vector<Rubric>& rubrics) {
  std::vector<Rubric> deleted;
  for (Rubric& stored : Rubric::GetAll()) {
    const bool listed = std::any_of(rubrics.begin(), rubrics.end(), [&](const Rubric& r) { return r.Id == stored.Id; });
    if (!listed) deleted.push_back(std::move(stored));
  }
  return deleted;
}

std::vector<Rubric> Refresher::GetUpdatedRubrics(const std::vector<Rubric>& rubrics) {
  if (force_) return rubrics;
  const std::vector<Rubric> stored = Rubric::GetAll();
  std::vector<Rubric> updated;
  for (const Rubric& x : rubrics) {
    const auto same = std::find_if(stored.begin(), stored.end(), [&](const Rubric& s) { return s.Id == x.Id; });
    if (same == stored.end() || same->UpdateDate < x.UpdateDate) updated.push_back(x);
  }
  return updated;
}

void Refresher::UpdateNormalRubrics() {
  // A store with no video and no link cannot hold an orphan, and what this refresh writes holds
  // none either (every link is written with its video and its category): the clean-ups would
  // walk every new row to delete nothing.
  if (!VideoRubricPair::AnyVideoOrLink()) writer_->SkipCleanUp();
  const std::vector<Rubric> deleted = GetDeletedRubrics(rubs_);
  if (!deleted.empty()) writer_->MarkChanged();
  Rubric::DeleteAll(deleted);
  for (const Rubric& rubric : GetUpdatedRubrics(rubs_)) RefreshVideos(rubric, TRubric::Normal);
  DoNextRequest();
}

// 4. the content lists

void Refresher::RefreshVideos(const Rubric& r, TRubric t) {
  std::string address = songs_address_;
  ReplaceAll(address, "[RUBID]", std::to_string(r.Id));
  auto feed = std::make_shared<ContentFeed>(engine::WorkerPool::Of(runtime_), r.Id);
  const std::shared_ptr<net::HttpRequest> request = Client().Create(
      std::move(address), net::Method::Get,
      [weak = weak_from_this(), refresh = refresh_number_, r, t, feed](net::HttpRequest& done,
                                                                       const net::HttpResponse* response) {
        if (const std::shared_ptr<Refresher> self = weak.lock()) {
          self->OnContentListReceived(refresh, done, response, r, t, feed);
        } else {
          feed->Cancel();
        }
      });
  request->SetCacheEnabled(false);
  request->SetTimeout(request_timeout_);
  request->SetBodySink(feed);
  // Read while it arrives, a content list is never held whole: it may be larger than the
  // client's limit for a reply kept in memory.
  request->SetMaxBodyBytes(kMaxContentListBytes);
  request->Send();
  requests_.push_back(request);
}

void Refresher::OnContentListReceived(std::uint64_t refresh, net::HttpRequest& request,
                                      const net::HttpResponse* response, const Rubric& r, TRubric t,
                                      const std::shared_ptr<ContentFeed>& feed) {
  // A reply of a refresh that has ended would write outside its transaction: it writes nothing.
  if (!fetching_ || refresh != refresh_number_) {
    feed->Cancel();
    return;
  }
  if (response == nullptr || request.state() != net::RequestState::Finished) {
    feed->Cancel();
    Fail("the content list of category " + std::to_string(r.Id), request, NoReply(request));
    return;
  }
  // The pending list keeps the request while the refresh runs; the feed holds it weakly, since
  // the request holds the feed.
  feed->Close([self = weak_from_this(), refresh, weak = request.weak_from_this(), r, t](ContentReply& reply) {
    const std::shared_ptr<Refresher> refresher = self.lock();
    const std::shared_ptr<net::HttpRequest> kept = weak.lock();
    if (refresher && kept) refresher->OnContentListRead(refresh, *kept, reply, r, t);
  });
}

void Refresher::OnContentListRead(std::uint64_t refresh, net::HttpRequest& request, ContentReply& reply,
                                  const Rubric& r, TRubric t) {
  if (!fetching_ || refresh != refresh_number_) return;
  const std::string what = "the content list of category " + std::to_string(r.Id);
  try {
    if (reply.parseFailure) std::rethrow_exception(reply.parseFailure);
    if (const std::string fault = ReplyFault(reply.code, reply.error, reply.hasList); !fault.empty()) {
      Fail(what, request, fault);
      return;
    }
    if (reply.failure) std::rethrow_exception(reply.failure);
  } catch (const std::exception& failure) {
    Fail(what, request, failure.what());
    return;
  }
  writer_->Write(request.shared_from_this(), r, t, std::move(reply.songs));
}

void Refresher::CategoryWritten(const std::shared_ptr<net::HttpRequest>& request) {
  std::erase_if(requests_, [&](const std::shared_ptr<net::HttpRequest>& pending) { return pending == request; });
  DoNextRequest();
}

void Refresher::CategoryFailed(const Rubric& r, net::HttpRequest& request, std::string_view reason) {
  Fail("the content list of category " + std::to_string(r.Id), request, reason);
}

void Refresher::CleanedUp() { DoNextRequest(); }

void Refresher::CleanUpFailed(std::string_view reason) {
  engine::Log::Error("API: the refreshed catalogue could not be committed: " + std::string(reason));
  Completed(false);
}

std::vector<Video> Refresher::GetVideos(const VideoApiResponse& json, TRubric /*t: no effect*/, const Rubric& r) {
  std::vector<Video> videos;
  if (!json.data.data) return videos;
  const std::vector<VideoJson>& items = *json.data.data;
  videos.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (std::optional<Video> video = MapContentItem(items[i], r.Id, static_cast<std::int32_t>(i))) {
      videos.push_back(std::move(*video));
    }
  }
  return videos;
}

std::vector<VideoRubricPair> Refresher::GetDeletedPairsFromRubric(std::int32_t rubricId, const std::vector<Video>& songs) {
  std::unordered_set<std::int32_t> listed;
  listed.reserve(songs.size());
  for (const Video& song : songs) listed.insert(song.Id);
  std::vector<VideoRubricPair> deleted;
  for (VideoRubricPair& pair : VideoRubricPair::GetRubricPairs(rubricId)) {
    if (!listed.contains(pair.VideoId)) deleted.push_back(pair);
  }
  return deleted;
}

std::vector<Video> Refresher::GetUpdatedVideosFromRubric(std::int32_t rubricId, const std::vector<Video>& videos) {
  const std::vector<Video> stored = Video::GetAllFromRubric(rubricId);
  if (force_) return videos;
  std::vector<Video> updated;
  for (const Video& x : videos) {
    const auto same = std::find_if(stored.begin(), stored.end(), [&](const Video& s) { return s.Id == x.Id; });
    if (same == stored.end() || same->UpdateDate < x.UpdateDate) updated.push_back(x);
  }
  return updated;
}

}  // namespace vitrina
