// The search index over the six shown categories of the content host's generated catalogue (seed
// 7) at 100 000 videos each, written straight into a catalogue file (titles, dates, addresses as
// the refresh stores them):
//   BM_FullUpkeep            the upkeep that fills an empty index, step after step on one thread:
//                            its CPU time (the refresh's own CPU time at this size is
//                            refresh_bench's BM_SearchIndexAfterRefresh/100000);
//   BM_IncrementalUpkeep/K   the upkeep after one commit that changed K videos (title and date);
//                            K = 0 changed none, so only the marker differs;
//   BM_Query                 every typed prefix of 3 characters or more of 200 titles sampled from
//                            the catalogue, through a reader as a worker runs it: median and p99
//                            milliseconds; beside it, in the same run, a plain
//                            `Title LIKE '%prefix%'` scan of the catalogue newest first for one in
//                            twenty of those prefixes (and the index's figures on that same share);
//   BM_TypingSteps           the app's screens, drawn headless, with the search page open: a title
//                            typed one character a frame, and the frames until each answer is
//                            shown; the UI thread's CPU time of its longest and median step.
// Counters are milliseconds.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppScreens.h"
#include "catalogue/store/CatalogueImage.h"
#include "catalogue/store/SQLManager.h"
#include "catalogue/store/Video.h"
#include "content-host/CatalogueGenerator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"
#include "platform/os/DataFolder.h"
#include "platform/render/Renderer.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/Database.h"
#include "platform/store/DatabaseImage.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/TextInput.h"
#include "search/SearchController.h"
#include "search/SearchIndexFile.h"
#include "search/SearchIndexReader.h"
#include "search/SearchIndexUpdater.h"

namespace {

using namespace vitrina;
using Clock = std::chrono::steady_clock;

constexpr int kPerCategory = 100000;
const std::vector<std::string> kShown = {"59281", "59251", "59227", "59219", "59269", "59215"};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// A data folder holding the catalogue file and, once FillIndex has run, the index beside it.
class Catalogue {
 public:
  Catalogue() {
    char pattern[] = "/tmp/vitrina-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    const contenthost::Catalogue generated = contenthost::CatalogueGenerator::Generate(7, kPerCategory);
    std::set<std::string> shown;
    for (const auto& category : generated.categories()) {
      if (std::find(kShown.begin(), kShown.end(), category.id) != kShown.end()) shown.insert(category.items.begin(), category.items.end());
    }
    // The app's own catalogue image, so that the app's store takes the file as it is.
    const store::DatabaseImage image(CatalogueImage(), {"Rubric", "Video", "VideoRubricPair"});
    std::unique_ptr<store::Database> opened = image.Open(file(), false);
    store::Database& db = *opened;
    db.BeginTransaction();
    {
      store::Database::Inserter<Video> insert(db);
      for (const std::string& id : shown) {
        const contenthost::CatalogueItem& item = generated.items().at(id);
        insert(Video(std::stoi(id), item.label, store::ParseDateTime(item.updated).value_or(store::MinDateTime()),
                     item.versions.size() > 2 ? item.versions[2] : "", item.covers.empty() ? "" : item.covers[0]));
        ids_.push_back(std::stoi(id));
      }
    }
    db.Commit();
  }
  ~Catalogue() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file() const { return folder_ / SQLManager::kFileName; }
  std::filesystem::path index() const { return folder_ / SearchIndexFile::kFileName; }
  const std::vector<std::int32_t>& ids() const { return ids_; }

  // Runs an upkeep to its end on this thread; its CPU time.
  double Upkeep(SearchIndexUpdater::Counts* counts = nullptr) const {
    SearchIndexUpdater updater(file(), index());
    const double before = ThreadCpuMs();
    while (!updater.Step()) {
    }
    const double cpu = ThreadCpuMs() - before;
    if (!updater.upToDate()) throw std::runtime_error("the upkeep did not bring the index up to date");
    if (counts != nullptr) *counts = updater.counts();
    return cpu;
  }

  // 200 titles spread evenly over the catalogue's ids.
  std::vector<std::string> SampleTitles() const {
    store::Database db(file());
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < 200; ++i) {
      titles.push_back(*db.ExecuteScalar<std::string>("SELECT \"Title\" FROM \"Video\" WHERE \"Id\" = ?", ids_[i * ids_.size() / 200]));
    }
    return titles;
  }

 private:
  std::filesystem::path folder_;
  std::vector<std::int32_t> ids_;
};

Catalogue& Shared() {
  static Catalogue catalogue;
  return catalogue;
}

// Every prefix of `title` of at least `least` characters, cut at character boundaries.
std::vector<std::string> Prefixes(const std::string& title, int least = 3) {
  std::vector<std::string> prefixes;
  int characters = 0;
  for (std::size_t i = 0; i <= title.size(); ++i) {
    if (i < title.size() && (static_cast<unsigned char>(title[i]) & 0xC0) == 0x80) continue;
    if (characters >= least) prefixes.push_back(title.substr(0, i));
    ++characters;
  }
  return prefixes;
}

void BM_FullUpkeep(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  double cpu = 0;
  SearchIndexUpdater::Counts counts;
  for (auto _ : state) {
    SearchIndexFile::Remove(catalogue.index());
    cpu = catalogue.Upkeep(&counts);
  }
  state.counters["videos"] = static_cast<double>(counts.added);
  state.counters["upkeep_cpu_ms"] = cpu;
  state.counters["cpu_us_per_video"] = cpu * 1000 / static_cast<double>(std::max<std::size_t>(counts.added, 1));
}
BENCHMARK(BM_FullUpkeep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IncrementalUpkeep(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!std::filesystem::exists(catalogue.index())) catalogue.Upkeep();
  const auto changed = static_cast<std::size_t>(state.range(0));
  double cpu = 0;
  SearchIndexUpdater::Counts counts;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      store::Database db(catalogue.file());
      db.BeginTransaction();
      // A commit that writes a title and puts it back changes no video, but moves the file's
      // change counter (SQLite writes no page for an update to the same value).
      if (changed == 0) {
        const std::int32_t first = catalogue.ids().front();
        const std::string title = *db.ExecuteScalar<std::string>("SELECT \"Title\" FROM \"Video\" WHERE \"Id\" = ?", first);
        db.Execute("UPDATE \"Video\" SET \"Title\" = 'x' WHERE \"Id\" = ?", first);
        db.Execute("UPDATE \"Video\" SET \"Title\" = ? WHERE \"Id\" = ?", std::string_view(title), first);
      }
      for (std::size_t i = 0; i < changed; ++i) {
        db.Execute("UPDATE \"Video\" SET \"Title\" = ?, \"UpdateDate\" = ? WHERE \"Id\" = ?",
                   "Estreno " + std::to_string(round) + " " + std::to_string(i), store::LocalNow(),
                   catalogue.ids()[i * catalogue.ids().size() / changed]);
      }
      db.Commit();
    }
    ++round;
    state.ResumeTiming();
    cpu = catalogue.Upkeep(&counts);
  }
  state.counters["changed"] = static_cast<double>(counts.replaced);
  state.counters["compared"] = static_cast<double>(counts.read);
  state.counters["upkeep_cpu_ms"] = cpu;
}
BENCHMARK(BM_IncrementalUpkeep)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Query(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!std::filesystem::exists(catalogue.index())) catalogue.Upkeep();
  std::vector<std::string> prefixes;
  for (const std::string& title : catalogue.SampleTitles()) {
    for (std::string& prefix : Prefixes(title)) prefixes.push_back(std::move(prefix));
  }
  SearchIndexReader reader(catalogue.index());
  store::Database scan(catalogue.file());
  const std::function<bool()> never = [] { return false; };
  std::vector<double> index, indexShare, like;
  std::size_t found = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
      Clock::time_point start = Clock::now();
      found += reader.Find(prefixes[i], 200, never)->videos.size();
      const double ms = Ms(Clock::now() - start);
      index.push_back(ms);
      if (i % 20 != 0) continue;
      indexShare.push_back(ms);
      start = Clock::now();
      found += scan.Query<Video>("SELECT * FROM \"Video\" WHERE \"Title\" LIKE ? ORDER BY \"UpdateDate\" DESC, \"Id\" DESC LIMIT 201",
                                 "%" + prefixes[i] + "%")
                   .size();
      like.push_back(Ms(Clock::now() - start));
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["prefixes"] = static_cast<double>(prefixes.size());
  state.counters["index_median_ms"] = Percentile(index, 0.5);
  state.counters["index_p99_ms"] = Percentile(index, 0.99);
  state.counters["index_max_ms"] = Percentile(index, 1.0);
  state.counters["share_index_median_ms"] = Percentile(indexShare, 0.5);
  state.counters["share_like_median_ms"] = Percentile(like, 0.5);
  state.counters["share_like_p99_ms"] = Percentile(like, 0.99);
}
BENCHMARK(BM_Query)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TypingSteps(benchmark::State& state) {
  Catalogue& catalogue = Shared();
  if (!std::filesystem::exists(catalogue.index())) catalogue.Upkeep();
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  engine::Runtime runtime;
  auto data = std::make_shared<os::DataFolder>(catalogue.folder());
  runtime.SetService(data);
  runtime.SetService(std::make_shared<store::PreferenceStore>(*data));
  runtime.SetService(std::make_shared<store::CredentialStore>(*data));
  runtime.screenSettings().width = 1080;
  runtime.screenSettings().height = 1920;
  render::Renderer::Options drawing;
  drawing.headless = true;
  std::string error;
  std::shared_ptr<render::Renderer> renderer = render::Renderer::Install(runtime, drawing, error);
  if (!renderer) {
    state.SkipWithError(("no renderer: " + error).c_str());
    return;
  }
  runtime.screen().Load(BuildAppScreens);
  runtime.StepFrames(10);
  SearchController* page = runtime.screen().FindObjectOfType<SearchController>(true);
  page->Open();
  runtime.StepFrames(60);
  engine::WorkerPool& pool = engine::WorkerPool::Of(runtime);
  std::vector<double> steps;
  // The steps of the first title typed make the cells and draw their glyphs for the first time.
  std::vector<double> later;
  std::size_t over4 = 0;
  for (auto _ : state) {
    const std::vector<std::string> titles = catalogue.SampleTitles();
    // One title in ten: each character typed draws frames of the whole screen.
    for (std::size_t t = 0; t < titles.size(); t += 10) {
      const std::string& title = titles[t];
      page->field->SetText("");
      for (const std::string& prefix : Prefixes(title, 1)) {
        page->field->SetText(prefix);
        do {
          runtime.mainThread().WaitForPost(std::chrono::milliseconds(2));
          const double before = ThreadCpuMs();
          runtime.Step();
          const double ms = ThreadCpuMs() - before;
          steps.push_back(ms);
          if (t > 0) later.push_back(ms);
          over4 += ms > 4 ? 1 : 0;
        } while (pool.pendingCount() > 0);
      }
    }
  }
  engine::Log::SetSink({});
  if (steps.empty()) {
    state.SkipWithError("no step was run");
    return;
  }
  state.counters["steps"] = static_cast<double>(steps.size());
  state.counters["longest_step_cpu_ms"] = Percentile(steps, 1.0);
  state.counters["p99_step_cpu_ms"] = Percentile(steps, 0.99);
  state.counters["median_step_cpu_ms"] = Percentile(steps, 0.5);
  state.counters["steps_over_4ms"] = static_cast<double>(over4);
  if (!later.empty()) state.counters["longest_step_cpu_ms_after_first_title"] = Percentile(later, 1.0);
}
BENCHMARK(BM_TypingSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
