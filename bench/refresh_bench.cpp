// The catalogue refresh against the content host running in another process, on loopback:
//   BM_FullRefresh/N     the six white-listed categories with N videos each, into an empty store;
//                        beside it, measured in the same run, the floor no implementation can beat
//                        here: the same six replies downloaded side by side (one thread each),
//                        parsed by plain Boost.JSON while they arrive, with no mapping, then one
//                        plain prepared INSERT per item binding the texts as received, in one
//                        transaction; the download alone is reported beside it;
//   BM_PacedRefresh/N    the same refresh under the app's real frame pacing (60 frames a second):
//                        its wall time, frames, and how many frames after its last slice of store
//                        work (writes or clean-ups, at the write budget) its end is announced;
//   BM_UnchangedRefresh  a refresh that finds nothing changed (one request);
//   BM_BareRoundTrip     one GET of the category list through the same HTTP client and frame loop;
//   BM_SearchIndexAfterRefresh/N  the full refresh with the search index off and on, alternately
//                        in the same run: the refresh's wall time, UI-thread time and longest
//                        step either way, then (index on) the index's upkeep after the refresh's
//                        end, its wall time and CPU time beside the refresh's own CPU time.
// Counters are milliseconds; cpu_ms is this process's user and system time, every thread;
// longest_step_cpu_ms is the UI thread's own CPU time in its longest step (the wall time of a step
// also counts the time the thread waited for a core on a loaded machine).
// Unless paced, the frame loop steps as soon as a completion is posted, so frame pacing adds
// nothing to the wall times.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "catalogue/bootstrap/BBDD.h"
#include "catalogue/refresh/API.h"
#include "catalogue/refresh/Refresher.h"
#include "catalogue/store/SQLManager.h"
#include "SearchScreen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/os/DataFolder.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "search/SearchIndex.h"
#include "util/AppSettings.h"

namespace {

using namespace vitrina;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "key_bench";
constexpr const char* kSecret = "B3nchB3nchB3nchB3nchB3nchB3nch00";
const std::vector<std::string> kShown = {"59281", "59251", "59227", "59219", "59269", "59215"};
constexpr double kFrameMs = 1000.0 / 60.0;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The calling thread's CPU time so far, in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// This process's CPU time so far (user and system, every thread), in milliseconds.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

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

// The content host program serving a generated catalogue of `videos` per category, as a child
// process, stopped on destruction.
class HostProcess {
 public:
  explicit HostProcess(int videos) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string count = std::to_string(videos);
      execl(VITRINA_CONTENT_HOST, VITRINA_CONTENT_HOST, "--api-key", kKey, "--api-secret", kSecret, "--generate", "--seed",
            "7", "--videos-per-category", count.c_str(), "--quiet", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* output = fdopen(out[0], "r");
    char line[128] = {};
    int port = 0;
    const bool read = std::fgets(line, sizeof line, output) != nullptr && std::sscanf(line, "listening on 127.0.0.1:%d", &port) == 1;
    std::fclose(output);
    if (!read) throw std::runtime_error("the content host did not start");
    address_ = "http://127.0.0.1:" + std::to_string(port);
  }
  ~HostProcess() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

const HostProcess& Host(int videos) {
  static std::map<int, std::unique_ptr<HostProcess>> hosts;
  auto& host = hosts[videos];
  if (!host) host = std::make_unique<HostProcess>(videos);
  return *host;
}

std::string ContentUrl(const std::string& address, const std::string& rubric) {
  return address + "/Content/List.json?api_key=" + kKey + "&api_secret_key=" + kSecret +
         "&p=all&preview_inf=true&vod_version_inf=true&cmp=2779&rub=" + rubric + "&lng=ES&cty=ES";
}

// One start of the app over `folder`: the stores, the settings, the HTTP client and the store
// element, whose start step begins the refresh. Times every UI-thread step until it has ended.
struct RefreshRun {
  double wallMs = 0;
  double cpuMs = 0;
  double longestStepMs = 0;
  double longestStepCpuMs = 0;
  long long framesAfterLastSlice = 0;
  double firstStepMs = 0;
  double uiMs = 0;  // every step after the first
  int frames = 0;
  int slowSteps = 0;  // steps longer than a 60 Hz frame
  bool success = false;
  double cpuAtEndMs = 0;  // cpuMs up to the refresh's end, before the runtime goes
  // With the search index: its upkeep after the refresh's end, wall and process CPU time.
  double upkeepMs = 0;
  double upkeepCpuMs = 0;
};

// With `paced`, the frames run on the real clock at the app's frame rate (Runtime::RunRealtime).
// With `searchIndex`, the screen also holds the search index as the app wires it, and the frames go
// on after the refresh until the index's upkeep has ended.
RefreshRun RunRefresh(const std::filesystem::path& folder, const std::string& address, bool paced = false,
                      bool searchIndex = false) {
  RefreshRun run;
  const double cpu = CpuMs();
  const Clock::time_point start = Clock::now();
  {
    engine::Runtime runtime;
    auto data = std::make_shared<os::DataFolder>(folder);
    runtime.SetService(data);
    runtime.SetService(std::make_shared<store::PreferenceStore>(*data));
    runtime.SetService(std::make_shared<store::CredentialStore>(*data));
    auto settings = std::make_shared<AppSettings>();
    settings->Set(AppSettings::kContentHost, address);
    settings->Set(AppSettings::kContentApiKey, kKey);
    settings->Set(AppSettings::kContentApiSecret, kSecret);
    runtime.SetService(settings);
    runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread()));

    API::OnRefreshCompleted.Subscribe(
        [&run, &runtime](bool ok) {
          run.success = ok;
          const Refresher* refresher = Refresher::Find();
          if (refresher != nullptr && refresher->writer().lastSliceFrame() >= 0) {
            run.framesAfterLastSlice = runtime.time().frameCount() - refresher->writer().lastSliceFrame();
          }
        },
        &run);
    // The first step: the creation steps (opening the store) and the start steps of the first
    // frame (the version step, the category list request).
    Clock::time_point step = Clock::now();
    SearchIndex* index = nullptr;
    runtime.screen().Load([&index, searchIndex](engine::Screen& screen) {
      engine::Element& element = screen.CreateRoot("BBDD");
      element.AddComponent<SQLManager>();
      element.AddComponent<BBDD>();
      if (searchIndex) index = &BuildSearchIndex(screen);
    });
    runtime.Step();
    run.firstStepMs = Milliseconds(Clock::now() - step);
    const auto frame = [&] {
      step = Clock::now();
      const double cpuBefore = ThreadCpuMs();
      runtime.Step();
      const double ms = Milliseconds(Clock::now() - step);
      run.longestStepMs = std::max(run.longestStepMs, ms);
      run.longestStepCpuMs = std::max(run.longestStepCpuMs, ThreadCpuMs() - cpuBefore);
      run.uiMs += ms;
      run.slowSteps += ms > kFrameMs ? 1 : 0;
      ++run.frames;
    };
    if (paced) {
      // RunRealtime's pacing, with every step timed as above.
      const auto length = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(runtime.screenSettings().targetFrameRate, 1)));
      for (Clock::time_point next = Clock::now() + length; API::fetching; next += length) {
        std::this_thread::sleep_until(next);
        if (Clock::now() > next + length) next = Clock::now();
        frame();
      }
    } else {
      while (API::fetching) {
        runtime.mainThread().WaitForPost(std::chrono::milliseconds(5));
        frame();
      }
    }
    run.wallMs = Milliseconds(Clock::now() - start);
    run.cpuAtEndMs = CpuMs() - cpu;
    if (index != nullptr) {
      const double upkeepCpu = CpuMs();
      const Clock::time_point upkeep = Clock::now();
      while (index->upkeepRunning()) {
        runtime.mainThread().WaitForPost(std::chrono::milliseconds(5));
        runtime.Step();
      }
      run.upkeepMs = Milliseconds(Clock::now() - upkeep);
      run.upkeepCpuMs = CpuMs() - upkeepCpu;
    }
  }
  run.cpuMs = CpuMs() - cpu;
  return run;
}

struct Download {
  std::string url;
  boost::json::stream_parser parser;
  bool parse = true;
  std::size_t bytes = 0;
  bool failed = false;
  boost::json::value value;
};

std::size_t Received(char* data, std::size_t size, std::size_t count, void* user) {
  auto& download = *static_cast<Download*>(user);
  const std::size_t length = size * count;
  download.bytes += length;
  if (download.parse) {
    boost::system::error_code error;
    download.parser.write(data, length, error);
    if (error) return 0;
  }
  return length;
}

// Gets every address side by side, one thread each; with `parse`, each reply is fed to Boost.JSON
// as its bytes arrive.
std::vector<std::unique_ptr<Download>> DownloadAll(const std::vector<std::string>& urls, bool parse) {
  std::vector<std::unique_ptr<Download>> downloads;
  for (const std::string& url : urls) {
    downloads.push_back(std::make_unique<Download>());
    downloads.back()->url = url;
    downloads.back()->parse = parse;
  }
  std::vector<std::thread> threads;
  for (auto& download : downloads) {
    threads.emplace_back([&d = *download] {
      CURL* curl = curl_easy_init();
      curl_easy_setopt(curl, CURLOPT_URL, d.url.c_str());
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Received);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
      d.failed = curl_easy_perform(curl) != CURLE_OK;
      curl_easy_cleanup(curl);
      if (d.parse && !d.failed) {
        boost::system::error_code error;
        d.parser.finish(error);
        d.failed = static_cast<bool>(error);
        if (!d.failed) d.value = d.parser.release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& download : downloads) {
    if (download->failed) throw std::runtime_error("a floor download failed: " + download->url);
  }
  return downloads;
}

struct SqliteCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, SqliteCloser>;

void Exec(sqlite3* connection, const char* sql) {
  if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(connection));
}

void BindText(sqlite3_stmt* statement, int index, const boost::json::value* value) {
  if (value != nullptr && value->is_string()) {
    const boost::json::string& text = value->get_string();
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, index);
  }
}

const boost::json::value* At(const boost::json::value* array, std::size_t index, const char* key = nullptr) {
  if (array == nullptr || !array->is_array() || array->get_array().size() <= index) return nullptr;
  const boost::json::value& entry = array->get_array()[index];
  if (key == nullptr) return &entry;
  return entry.is_object() ? entry.get_object().if_contains(key) : nullptr;
}

struct FloorRun {
  double floorMs = 0;
  double downloadMs = 0;
};

// The floor: download and parse in parallel, then one INSERT per item, in one transaction.
FloorRun Floor(const std::string& address, const std::filesystem::path& folder) {
  std::vector<std::string> urls;
  for (const std::string& id : kShown) urls.push_back(ContentUrl(address, id));
  FloorRun run;
  Clock::time_point start = Clock::now();
  DownloadAll(urls, false);
  run.downloadMs = Milliseconds(Clock::now() - start);

  start = Clock::now();
  const std::vector<std::unique_ptr<Download>> replies = DownloadAll(urls, true);
  sqlite3* raw = nullptr;
  sqlite3_open_v2((folder / "floor.db").c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const Connection connection(raw);
  Exec(raw,
       "create table \"FloorItem\"(\"RubricId\", \"Position\", \"Id\", \"Title\", \"ContentDate\", \"CampaignDate\", "
       "\"VideoUrl\", \"ImageUrl\")");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw, "insert into \"FloorItem\" values (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  Exec(raw, "begin");
  for (std::size_t c = 0; c < replies.size(); ++c) {
    const boost::json::value& reply = replies[c]->value;
    const boost::json::value* list = reply.is_object() ? reply.get_object().if_contains("data") : nullptr;
    list = list != nullptr && list->is_object() ? list->get_object().if_contains("data") : nullptr;
    if (list == nullptr || !list->is_array()) throw std::runtime_error("a floor reply has no list");
    const boost::json::array& items = list->get_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!items[i].is_object()) continue;
      const boost::json::object& item = items[i].get_object();
      sqlite3_bind_text(insert, 1, kShown[c].data(), static_cast<int>(kShown[c].size()), SQLITE_STATIC);
      sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(i));
      BindText(insert, 3, item.if_contains("ctt_id"));
      BindText(insert, 4, item.if_contains("ctt_label"));
      BindText(insert, 5, item.if_contains("ctt_upd_date"));
      BindText(insert, 6, item.if_contains("cmp_upd_date"));
      BindText(insert, 7, At(item.if_contains("vod_version"), 2, "v_url"));
      BindText(insert, 8, At(item.if_contains("ctt_cover_url"), 0));
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(raw));
      sqlite3_reset(insert);
    }
  }
  Exec(raw, "commit");
  sqlite3_finalize(insert);
  run.floorMs = Milliseconds(Clock::now() - start);
  return run;
}

void Quiet() {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_FullRefresh(benchmark::State& state) {
  Quiet();
  const HostProcess& host = Host(static_cast<int>(state.range(0)));
  std::vector<double> wall, cpu, longest, longestCpu, first, floor, download;
  int slow = 0, frames = 0;
  for (auto _ : state) {
    ScratchFolder folder;
    const RefreshRun run = RunRefresh(folder.path(), host.address());
    if (!run.success) state.SkipWithError("the refresh failed");
    wall.push_back(run.wallMs);
    cpu.push_back(run.cpuMs);
    longest.push_back(run.longestStepMs);
    longestCpu.push_back(run.longestStepCpuMs);
    first.push_back(run.firstStepMs);
    slow += run.slowSteps;
    frames += run.frames;
    const FloorRun bound = Floor(host.address(), folder.path());
    floor.push_back(bound.floorMs);
    download.push_back(bound.downloadMs);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["refresh_ms"] = Median(wall);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["floor_ms"] = Median(floor);
  state.counters["download_ms"] = Median(download);
  state.counters["refresh_per_floor"] = Median(wall) / Median(floor);
  state.counters["first_step_ms"] = Median(first);
  state.counters["longest_step_ms"] = *std::max_element(longest.begin(), longest.end());
  state.counters["median_longest_step_ms"] = Median(longest);
  state.counters["longest_step_cpu_ms"] = *std::max_element(longestCpu.begin(), longestCpu.end());
  state.counters["steps_over_16ms"] = slow / n;
  state.counters["frames"] = frames / n;
}
BENCHMARK(BM_FullRefresh)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRefresh)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRefresh)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PacedRefresh(benchmark::State& state) {
  Quiet();
  const HostProcess& host = Host(static_cast<int>(state.range(0)));
  std::vector<double> wall, longest, longestCpu, after, frames;
  for (auto _ : state) {
    ScratchFolder folder;
    const RefreshRun run = RunRefresh(folder.path(), host.address(), true);
    if (!run.success) state.SkipWithError("the refresh failed");
    wall.push_back(run.wallMs);
    longest.push_back(run.longestStepMs);
    longestCpu.push_back(run.longestStepCpuMs);
    after.push_back(static_cast<double>(run.framesAfterLastSlice));
    frames.push_back(run.frames);
  }
  state.counters["refresh_ms"] = Median(wall);
  state.counters["frames"] = Median(frames);
  state.counters["frames_after_last_slice"] = *std::max_element(after.begin(), after.end());
  state.counters["frames_after_last_slice_goal"] = 3;
  state.counters["longest_step_ms"] = *std::max_element(longest.begin(), longest.end());
  state.counters["longest_step_cpu_ms"] = *std::max_element(longestCpu.begin(), longestCpu.end());
}
BENCHMARK(BM_PacedRefresh)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PacedRefresh)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PacedRefresh)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedRefresh(benchmark::State& state) {
  Quiet();
  const HostProcess& host = Host(1000);
  ScratchFolder folder;
  if (!RunRefresh(folder.path(), host.address()).success) state.SkipWithError("the first refresh failed");
  std::vector<double> wall, longest, first, ui;
  for (auto _ : state) {
    const RefreshRun run = RunRefresh(folder.path(), host.address());
    if (!run.success) state.SkipWithError("the refresh failed");
    wall.push_back(run.wallMs);
    longest.push_back(run.longestStepMs);
    first.push_back(run.firstStepMs);
    ui.push_back(run.uiMs);
  }
  state.counters["refresh_ms"] = Median(wall);
  state.counters["first_step_ms"] = Median(first);
  state.counters["ui_ms_after_first_step"] = Median(ui);
  state.counters["longest_step_ms"] = *std::max_element(longest.begin(), longest.end());
}
BENCHMARK(BM_UnchangedRefresh)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareRoundTrip(benchmark::State& state) {
  Quiet();
  engine::Runtime runtime;
  auto client = std::make_shared<net::HttpClient>(runtime.mainThread());
  runtime.SetService(client);
  const std::string url = Host(1000).address() + "/Rubric/List.json?api_key=" + kKey + "&api_secret_key=" + kSecret +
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

void BM_SearchIndexAfterRefresh(benchmark::State& state) {
  Quiet();
  const HostProcess& host = Host(static_cast<int>(state.range(0)));
  std::map<bool, std::vector<double>> wall, ui, longestCpu, cpu;
  std::vector<double> upkeep, upkeepCpu;
  for (auto _ : state) {
    for (const bool on : {false, true}) {
      ScratchFolder folder;
      const RefreshRun run = RunRefresh(folder.path(), host.address(), false, on);
      if (!run.success) state.SkipWithError("the refresh failed");
      wall[on].push_back(run.wallMs);
      ui[on].push_back(run.uiMs + run.firstStepMs);
      longestCpu[on].push_back(run.longestStepCpuMs);
      cpu[on].push_back(run.cpuAtEndMs);
      if (on) {
        upkeep.push_back(run.upkeepMs);
        upkeepCpu.push_back(run.upkeepCpuMs);
      }
    }
  }
  for (const bool on : {false, true}) {
    const std::string suffix = on ? "_index_on" : "_index_off";
    state.counters["refresh_ms" + suffix] = Median(wall[on]);
    state.counters["ui_ms" + suffix] = Median(ui[on]);
    state.counters["longest_step_cpu_ms" + suffix] = *std::max_element(longestCpu[on].begin(), longestCpu[on].end());
    state.counters["refresh_cpu_ms" + suffix] = Median(cpu[on]);
  }
  state.counters["upkeep_ms"] = Median(upkeep);
  state.counters["upkeep_cpu_ms"] = Median(upkeepCpu);
  state.counters["upkeep_cpu_per_refresh_cpu"] = Median(upkeepCpu) / Median(cpu[false]);
}
BENCHMARK(BM_SearchIndexAfterRefresh)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchIndexAfterRefresh)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
