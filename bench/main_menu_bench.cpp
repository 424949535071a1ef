// The main menu, built by the app's own screen construction over a catalogue store in a temporary
// folder, drawn headless (Mesa's llvmpipe fills on its own threads, which these figures leave out). UI-thread CPU time (CLOCK_THREAD_CPUTIME_ID), each figure beside its baseline
// in the same run:
//   BM_ScrollFrame/100|100000  one frame of the main menu while its list scrolls, for a rubric of
//                              100 and of 100 000 videos (goal: the larger at most 1.1 times the
//                              smaller); BM_ScrollFrameRatio prints the ratio of the two;
//   BM_ChangeRubrik            ChangeRubrik to a rubric of 1000 videos: the query, the reload and
//                              the first visible cells bound (goal at most 8 ms);
//   BM_QueryOnly               baseline: the store query of those 1000 videos alone, which no
//                              rubric change can beat.
// Counters are milliseconds.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppScreens.h"
#include "browse/MainMenuManager.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/render/Renderer.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RecyclingListView.h"

namespace {

using namespace vitrina;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A runtime with the app's screens on a 1080 x 1920 screen over a fresh store holding one rubric
// per entry of `sizes` (ids 59281, 59282, ...), each with that many videos.
class MainMenu {
 public:
  explicit MainMenu(const std::vector<int>& sizes) {
    char pattern[] = "/tmp/vitrina-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    auto data = std::make_shared<os::DataFolder>(folder_);
    runtime_.SetService(data);
    runtime_.SetService(std::make_shared<store::PreferenceStore>(*data));
    runtime_.SetService(std::make_shared<store::CredentialStore>(*data));
    runtime_.screenSettings().width = 1080;
    runtime_.screenSettings().height = 1920;
    // Drawn headless, so a frame's figure holds the draw submission too.
    render::Renderer::Options drawing;
    drawing.headless = true;
    std::string error;
    renderer_ = render::Renderer::Install(runtime_, drawing, error);
    if (!renderer_) throw std::runtime_error("no renderer: " + error);
    runtime_.screen().Load(BuildAppScreens);

    std::vector<Rubric> rubrics;
    std::vector<Video> videos;
    int next = 1;
    for (std::size_t r = 0; r < sizes.size(); ++r) {
      const int id = 59281 + static_cast<int>(r);
      rubrics.emplace_back(id, "Rubric " + std::to_string(r), static_cast<int>(r), store::MinDateTime());
      for (int n = 0; n < sizes[r]; ++n) {
        videos.emplace_back(next, "Video " + std::to_string(next), store::MinDateTime(), "http://127.0.0.1:9/v",
                            "http://127.0.0.1:9/covers/grey/400x226/" + std::to_string(next) + ".jpg");
        videos.back().Pairs = std::vector<VideoRubricPair>{VideoRubricPair(next, id, n)};
        ++next;
      }
      ids_.push_back(id);
    }
    Rubric::SaveAll(rubrics);
    Video::SaveAll(videos);
    menu_ = MainMenuManager::Instance();
    scroller_ = menu_->element().GetComponent<ScrollerController>();
    menu_->rSelector->RefreshList();
    scroller_->Init();
    runtime_.StepFrames(5);
  }
  ~MainMenu() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    engine::Log::SetSink({});
  }

  engine::Runtime& runtime() { return runtime_; }
  ScrollerController& scroller() { return *scroller_; }
  int rubric(std::size_t i) const { return ids_[i]; }

 private:
  std::filesystem::path folder_;
  engine::Runtime runtime_;
  std::shared_ptr<render::Renderer> renderer_;
  MainMenuManager* menu_ = nullptr;
  ScrollerController* scroller_ = nullptr;
  std::vector<int> ids_;
};

std::map<int, double> frameMs;

void BM_ScrollFrame(benchmark::State& state) {
  const int videos = static_cast<int>(state.range(0));
  MainMenu menu({videos});
  ui::RecyclingListView& list = *menu.scroller().scroller;
  const float span = std::min(list.ScrollSize(), 80.0f * 60);
  float position = 0;
  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    position += 37;
    if (position > span) position = 0;
    const double before = ThreadCpuMs();
    list.SetScrollPosition(position);
    menu.runtime().Step();
    total += ThreadCpuMs() - before;
    ++frames;
  }
  frameMs[videos] = total / static_cast<double>(frames);
  state.counters["frame_ms"] = frameMs[videos];
}
BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(100000)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_ScrollFrameRatio(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(frameMs.size());
  if (frameMs.count(100) > 0 && frameMs.count(100000) > 0) state.counters["large_over_small"] = frameMs[100000] / frameMs[100];
}
BENCHMARK(BM_ScrollFrameRatio)->Iterations(1);

void BM_ChangeRubrik(benchmark::State& state) {
  MainMenu menu({1000, 1000});
  double total = 0;
  double longest = 0;
  long changes = 0;
  for (auto _ : state) {
    const int target = menu.rubric(static_cast<std::size_t>(changes % 2 == 0 ? 1 : 0));
    const double before = ThreadCpuMs();
    menu.scroller().ChangeRubrik(target, false);
    const double cost = ThreadCpuMs() - before;
    total += cost;
    longest = std::max(longest, cost);
    ++changes;
    menu.runtime().Step();
  }
  state.counters["change_ms"] = total / static_cast<double>(changes);
  state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_ChangeRubrik)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_QueryOnly(benchmark::State& state) {
  MainMenu menu({1000, 1000});
  double total = 0;
  long queries = 0;
  for (auto _ : state) {
    const double before = ThreadCpuMs();
    benchmark::DoNotOptimize(Video::GetAllFromRubricOrdered(menu.rubric(static_cast<std::size_t>(queries % 2))));
    total += ThreadCpuMs() - before;
    ++queries;
  }
  state.counters["query_ms"] = total / static_cast<double>(queries);
}
BENCHMARK(BM_QueryOnly)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
