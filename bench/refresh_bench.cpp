// The catalogue refresh against the local content host in this process, on loopback:
//   BM_FullRefresh       the six white-listed categories with 1000 videos each, into an empty
//                        store; beside it, measured in the same run, the floor: parsing the same
//                        six replies into records and inserting the same rows with one reused
//                        prepared statement per table in one transaction;
//   BM_UnchangedRefresh  a refresh that finds nothing changed (one request);
//   BM_BareRoundTrip     one GET of the category list through the same HTTP client and frame loop.
// Counters are milliseconds. The frame loop steps as soon as a completion is posted (a manual
// clock), so frame pacing adds nothing to the wall times.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "catalogue/API.h"
#include "catalogue/BBDD.h"
#include "catalogue/CatalogueImage.h"
#include "catalogue/SQLManager.h"
#include "catalogue/VideoApiResponse.h"
#include "content-host/CatalogueGenerator.h"
#include "content-host/ContentHost.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonMapping.h"
#include "platform/os/DataFolder.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/DateTime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Statement.h"
#include "util/AppSettings.h"

namespace {

using namespace vitrina;
using Clock = std::chrono::steady_clock;

constexpr int kVideosPerCategory = 1000;
constexpr const char* kKey = "key_bench";
constexpr const char* kSecret = "B3nchB3nchB3nchB3nchB3nchB3nch00";
const std::vector<std::string> kShown = {"59281", "59251", "59227", "59219", "59269", "59215"};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A fresh folder under the system's temporary folder, removed on destruction.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vitrina-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The content host, serving the generated catalogue, shared by every benchmark.
contenthost::HostSettings HostKeys() {
  contenthost::HostSettings settings;
  settings.apiKey = kKey;
  settings.apiSecret = kSecret;
  return settings;
}

contenthost::ContentHost& Host() {
  static contenthost::ContentHost host(HostKeys(), contenthost::CatalogueGenerator::Generate(7, kVideosPerCategory));
  if (host.port() == 0) host.Start();
  return host;
}

// One start of the app over `folder`: the stores, the settings, the HTTP client and the store
// element, whose start step begins the refresh. Times every UI-thread step until it has ended.
struct RefreshRun {
  double wallMs = 0;
  double longestStepMs = 0;
  int frames = 0;
  int slowSteps = 0;  // steps longer than a 60 Hz frame
  bool success = false;
};

constexpr double kFrameMs = 1000.0 / 60.0;

RefreshRun RunRefresh(const std::filesystem::path& folder) {
  engine::Runtime runtime;
  auto data = std::make_shared<os::DataFolder>(folder);
  runtime.SetService(data);
  runtime.SetService(std::make_shared<store::PreferenceStore>(*data));
  runtime.SetService(std::make_shared<store::CredentialStore>(*data));
  auto settings = std::make_shared<AppSettings>();
  settings->Set(AppSettings::kContentHost, Host().address());
  settings->Set(AppSettings::kContentApiKey, kKey);
  settings->Set(AppSettings::kContentApiSecret, kSecret);
  runtime.SetService(settings);
  runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread()));

  RefreshRun run;
  API::OnRefreshCompleted.Subscribe([&run](bool ok) { run.success = ok; }, &run);
  const Clock::time_point start = Clock::now();
  runtime.screen().Load([](engine::Screen& screen) {
    engine::Element& element = screen.CreateRoot("BBDD");
    element.AddComponent<SQLManager>();
    element.AddComponent<BBDD>();
  });
  const auto record = [&run](double ms) {
    run.longestStepMs = std::max(run.longestStepMs, ms);
    run.slowSteps += ms > kFrameMs ? 1 : 0;
  };
  record(Milliseconds(Clock::now() - start));
  while (API::fetching) {
    runtime.mainThread().WaitForPost(std::chrono::milliseconds(5));
    const Clock::time_point step = Clock::now();
    runtime.Step();
    record(Milliseconds(Clock::now() - step));
    ++run.frames;
  }
  run.wallMs = Milliseconds(Clock::now() - start);
  return run;
}

// The floor's connection, on a copy of the catalogue image.
struct SqliteCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, SqliteCloser>;

void Run(sqlite3* connection, const char* sql) {
  if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(connection));
  }
}

std::int32_t Id(const std::string& text) {
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Parses the six replies into records and inserts their rows (the same rows the refresh writes)
// with one prepared statement per table, reused for every row, in one transaction.
double Floor(const std::vector<std::string>& replies, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "floor.db";
  {
    const auto image = CatalogueImage();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  const Clock::time_point start = Clock::now();
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const Connection connection(raw);
  store::Statement videos(raw, "insert or replace into \"Video\"(\"Id\",\"Title\",\"UpdateDate\",\"VideoUrl\",\"ImageUrl\") values (?,?,?,?,?)");
  store::Statement links(raw, "insert or replace into \"VideoRubricPair\"(\"VideoId\",\"RubricId\",\"Order\") values (?,?,?)");
  store::Statement rubrics(raw, "insert or replace into \"Rubric\"(\"Id\",\"Label\",\"UpdateDate\",\"Order\") values (?,?,?,?)");
  Run(raw, "begin transaction");
  for (std::size_t c = 0; c < replies.size(); ++c) {
    const VideoApiResponse reply = net::FromJson<VideoApiResponse>(replies[c]);
    const std::int32_t rubric = Id(kShown[c]);
    const std::vector<VideoJson>& items = *reply.data.data;
    for (const VideoJson& item : items) {
      const store::DateTime content = store::ParseDateTime(item.ctt_upd_date).value_or(store::MinDateTime());
      const store::DateTime campaign = store::ParseDateTime(item.cmp_upd_date).value_or(store::MinDateTime());
      videos.BindAll(Id(item.ctt_id), item.ctt_label, std::max(content, campaign), item.vod_version.at(2).v_url,
                     item.ctt_cover_url.front());
      videos.Step();
      videos.Reset();
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      links.BindAll(Id(items[i].ctt_id), rubric, static_cast<std::int32_t>(i));
      links.Step();
      links.Reset();
    }
    rubrics.BindAll(rubric, std::string("label"), store::MinDateTime(), static_cast<std::int32_t>(c));
    rubrics.Step();
    rubrics.Reset();
  }
  Run(raw, "commit");
  return Milliseconds(Clock::now() - start);
}

std::vector<std::string> ShownReplies() {
  const contenthost::Catalogue catalogue = Host().catalogue();
  std::vector<std::string> replies;
  for (const std::string& id : kShown) replies.push_back(boost::json::serialize(catalogue.ContentListReply(id, Host().address())));
  return replies;
}

void Quiet() {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

void BM_FullRefresh(benchmark::State& state) {
  Quiet();
  const std::vector<std::string> replies = ShownReplies();
  double wall = 0, floor = 0;
  int slow = 0, frames = 0;
  std::vector<double> longest;
  for (auto _ : state) {
    ScratchFolder folder;
    const RefreshRun run = RunRefresh(folder.path());
    if (!run.success) state.SkipWithError("the refresh failed");
    wall += run.wallMs;
    longest.push_back(run.longestStepMs);
    slow += run.slowSteps;
    frames += run.frames;
    floor += Floor(replies, folder.path());
  }
  const double n = static_cast<double>(state.iterations());
  std::sort(longest.begin(), longest.end());
  state.counters["refresh_ms"] = wall / n;
  state.counters["longest_step_ms"] = longest.back();
  state.counters["median_longest_step_ms"] = longest[longest.size() / 2];
  state.counters["steps_over_16ms"] = slow / n;
  state.counters["frames"] = frames / n;
  state.counters["floor_ms"] = floor / n;
  state.counters["refresh_per_floor"] = wall / floor;
}
BENCHMARK(BM_FullRefresh)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedRefresh(benchmark::State& state) {
  Quiet();
  ScratchFolder folder;
  if (!RunRefresh(folder.path()).success) state.SkipWithError("the first refresh failed");
  double wall = 0, longest = 0;
  const int before = Host().TotalRequests();
  for (auto _ : state) {
    const RefreshRun run = RunRefresh(folder.path());
    if (!run.success) state.SkipWithError("the refresh failed");
    wall += run.wallMs;
    longest = std::max(longest, run.longestStepMs);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["refresh_ms"] = wall / n;
  state.counters["longest_step_ms"] = longest;
  state.counters["requests_per_refresh"] = (Host().TotalRequests() - before) / n;
}
BENCHMARK(BM_UnchangedRefresh)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareRoundTrip(benchmark::State& state) {
  Quiet();
  engine::Runtime runtime;
  auto client = std::make_shared<net::HttpClient>(runtime.mainThread());
  runtime.SetService(client);
  const std::string url = Host().address() + "/Rubric/List.json?api_key=" + kKey + "&api_secret_key=" + kSecret +
                          "&p=all&cmp=2779&lng=ES&cty=ES";
  double wall = 0;
  for (auto _ : state) {
    bool done = false;
    const Clock::time_point start = Clock::now();
    auto request = client->Create(url, net::Method::Get, [&done](net::HttpRequest&, const net::HttpResponse*) { done = true; });
    request->SetCacheEnabled(false);
    request->Send();
    while (!done) {
      runtime.mainThread().WaitForPost(std::chrono::milliseconds(5));
      runtime.Step();
    }
    wall += Milliseconds(Clock::now() - start);
  }
  state.counters["round_trip_ms"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareRoundTrip)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
