#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/PlayerData.h"
#include "catalogue/bootstrap/BBDD.h"
#include "catalogue/refresh/API.h"
#include "catalogue/refresh/CatalogueWriter.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/SQLManager.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "content-host/ContentApi.h"
#include "content-host/ContentHost.h"
#include "content-host/HostSettings.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Database.h"
#include "support/CatalogueStore.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"
#include "util/AppSettings.h"

namespace vitrina::testing {

// The catalogue refresh against a local content host over loopback, with a real frame loop on
// a manual clock and the catalogue file in a temporary folder. Each Launch is one start of the
// app: a new runtime over the same data folder, whose store element's start step begins the
// refresh.
class RefreshTest : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "key_abcde";
  static constexpr const char* kSecret = "S3cr3tS3cr3tS3cr3tS3cr3tS3cr3t00";
  static constexpr const char* kRubricPath = contenthost::ContentApi::kRubricPath;
  static constexpr const char* kContentPath = contenthost::ContentApi::kContentPath;

  RefreshTest() : host(HostKeys()) { host.Start(); }

  static contenthost::HostSettings HostKeys() {
    contenthost::HostSettings settings;
    settings.apiKey = kKey;
    settings.apiSecret = kSecret;
    return settings;
  }

  static contenthost::CatalogueCategory Category(std::string id, std::string label, std::string order,
                                                 std::string updated) {
    contenthost::CatalogueCategory category;
    category.id = std::move(id);
    category.label = std::move(label);
    category.order = std::move(order);
    category.campaignUpdated = "2024-01-01 00:00:00";
    category.updated = std::move(updated);
    return category;
  }

  // An item with `versions` stream versions ("/vod/ID/N.m3u8") and one preferred cover unless
  // `covers` is given.
  static contenthost::CatalogueItem Item(std::string id, int versions = 4,
                                         std::optional<std::vector<std::string>> covers = std::nullopt,
                                         std::string updated = "2024-02-01 10:00:00",
                                         std::string campaignUpdated = "2024-01-15 10:00:00") {
    contenthost::CatalogueItem item;
    item.label = "Vídeo " + id;
    for (int v = 0; v < versions; ++v) item.versions.push_back("/vod/" + id + "/" + std::to_string(v) + ".m3u8");
    item.covers = covers.value_or(std::vector<std::string>{"/img/grey/800x452/" + id + ".jpg"});
    item.updated = std::move(updated);
    item.campaignUpdated = std::move(campaignUpdated);
    item.description = "Descripción";
    item.id = std::move(id);
    return item;
  }

  // Three white-listed categories and one the app does not show; video 1002 is in two of them.
  static contenthost::Catalogue SmallCatalogue() {
    contenthost::Catalogue catalogue;
    catalogue.PutCategory(Category("59281", "Noticias", "1", "2024-03-01 12:00:00"));
    catalogue.PutCategory(Category("12345", "Oculta", "2", "2024-03-01 12:00:00"));
    catalogue.PutCategory(Category("59251", "Deportes", "3", "2024-03-02 12:00:00"));
    catalogue.PutCategory(Category("59227", "Música", "4", "2024-03-03 12:00:00"));
    for (const char* id : {"1001", "1002", "1003"}) catalogue.AddItem("59281", Item(id));
    for (const char* id : {"2001", "1002"}) catalogue.AddItem("59251", Item(id));
    catalogue.AddItem("59227", Item("3001"));
    catalogue.AddItem("12345", Item("9001"));
    return catalogue;
  }

  // A new runtime with the stored settings, the content settings (changed by `edit`) and an HTTP
  // client with short limits. The screen is not loaded yet.
  void NewRuntime(const std::function<void(AppSettings&)>& edit = nullptr) {
    cover = nullptr;
    bbdd = nullptr;
    runtime.reset();
    runtime.emplace();
    UseStoredSettings(*runtime, dir.path());
    auto settings = std::make_shared<AppSettings>();
    settings->Set(AppSettings::kContentHost, host.address());
    settings->Set(AppSettings::kContentApiKey, kKey);
    settings->Set(AppSettings::kContentApiSecret, kSecret);
    if (edit) edit(*settings);
    runtime->SetService(settings);
    net::ClientLimits limits;
    // Generous, so a loaded machine running the sanitizers does not trip them while the host
    // builds a large reply; the stalled-reply cases wait out the idle limit.
    limits.connectTimeout = std::chrono::seconds(20);
    limits.idleTimeout = std::chrono::seconds(3);
    runtime->SetService(std::make_shared<net::HttpClient>(runtime->mainThread(), limits));
    outcomes.clear();
    reloads = 0;
    API::OnRefreshCompleted.Subscribe([this](bool ok) { outcomes.push_back(ok); }, this);
  }

  // Loads the bootstrap element (store, BBDD and its cover), which starts the refresh.
  void LoadScreen() {
    runtime->screen().Load([this](engine::Screen& screen) {
      engine::Element& element = AddCatalogueStore(screen);
      bbdd = element.GetComponent<BBDD>();
      cover = &element.CreateChild("tapadillo");
      cover->SetActive(false);
      bbdd->tapadillo = cover;
      bbdd->onCatalogueReloaded.Subscribe([this](ScrollerController*) { ++reloads; });
    });
  }

  // Steps frames until the running refresh has ended, waiting for completions between them.
  void WaitForRefresh(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (API::fetching) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the refresh has not ended";
        return;
      }
      runtime->mainThread().WaitForPost(std::chrono::milliseconds(20));
      runtime->Step();
    }
  }

  // Steps frames for `duration` of real time, so that late completions are delivered.
  void StepFor(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
      runtime->mainThread().WaitForPost(std::chrono::milliseconds(10));
      runtime->Step();
    }
  }

  // One start of the app until its refresh has ended.
  void Launch(const std::function<void(AppSettings&)>& edit = nullptr) {
    NewRuntime(edit);
    LoadScreen();
    WaitForRefresh();
  }

  SQLManager& Store() { return *BBDD::Instance(); }

  // A driven clock for the refresh's writer: each reading is `step` after the one before, so a
  // frame's budget holds the same number of rows whatever the build's speed and the machine's load.
  static CatalogueWriter::Clock DrivenClock(std::chrono::microseconds step) {
    return [now = std::chrono::steady_clock::time_point{}, step]() mutable { return now += step; };
  }

  // Every row of the three tables, in a fixed order.
  std::vector<std::string> Dump() {
    std::vector<std::string> rows;
    for (const Rubric& r : Rubric::GetAll()) rows.push_back(r.ToString());
    for (const Video& v : Store().database().Query<Video>("SELECT * FROM \"Video\" ORDER BY \"Id\"")) {
      rows.push_back("[Video: Id=" + std::to_string(v.Id) + ", Title=" + v.Title + ", UpdateDate=" +
                     store::FormatDateTime(v.UpdateDate) + ", VideoUrl=" + v.VideoUrl + ", ImageUrl=" + v.ImageUrl + "]");
    }
    for (const VideoRubricPair& p : Store().database().Query<VideoRubricPair>(
             "SELECT * FROM \"VideoRubricPair\" ORDER BY \"RubricId\", \"Order\", \"VideoId\"")) {
      rows.push_back("[Link: VideoId=" + std::to_string(p.VideoId) + ", RubricId=" + std::to_string(p.RubricId) +
                     ", Order=" + std::to_string(p.Order) + "]");
    }
    return rows;
  }

  // The ids of the category's videos in link order.
  static std::vector<std::int32_t> VideoIds(std::int32_t rubricId) {
    std::vector<std::int32_t> ids;
    for (const Video& video : Video::GetAllFromRubricOrdered(rubricId)) ids.push_back(video.Id);
    return ids;
  }

  std::string Asset(const std::string& path) const { return host.address() + path; }

  TempDir dir;
  contenthost::ContentHost host;
  std::optional<engine::Runtime> runtime;
  engine::LogCapture log;
  BBDD* bbdd = nullptr;
  engine::Element* cover = nullptr;
  std::vector<bool> outcomes;
  // Raises of BBDD::onCatalogueReloaded.
  int reloads = 0;
};

}  // namespace vitrina::testing
