// Frames of the renderer on the headless GL context (Mesa's software rasteriser), 1080x1920:
//   BM_EmptyFrame        a frame with nothing on screen: the floor every frame pays here;
//   BM_ListFrame/N       a screen holding a recycling list view of N cells (a picture from one of
//                        8 BC1 thumbnails and a text label each), scrolled a little every frame;
//   BM_CachedLabels      200 text labels whose glyphs are in the atlas already, their layouts kept
//                        from frame to frame, beside
//   BM_LabelsLaidOut     the same labels laid out again in every frame (the renderer without its
//                        layout cache, as it drew before), and
//   BM_PlainRects        the same 200 rectangles with no text: the tree walk and quads alone.
// ui_cpu_ms is the UI thread's CPU time of one frame (update and draw submission; the rasteriser's
// fill runs on its own threads and is waited for outside the measure). draw_calls, texture_binds
// and quads are the renderer's counts for the frame; quads is also what drawing each quad with a
// call of its own would cost. After the runs, the 100 000-item list frame is given as a multiple of
// the 100-item one, and the labels' frame with and without kept layouts side by side.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stb_dxt.h>
#include <time.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/ListCell.h"
#include "platform/ui/ListDataSource.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextureUploader.h"

namespace {

using namespace vitrina;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::map<std::string, double> g_frame_ms;

// A runtime drawing headless at 1080x1920.
struct Scene {
  explicit Scene(bool keepTextLayouts = true) {
    runtime.screenSettings().width = 1080;
    runtime.screenSettings().height = 1920;
    std::string error;
    renderer = render::Renderer::Install(
        runtime,
        {.headless = true, .fontPath = {}, .compressedTextures = true, .fragmentShader = {}, .keepTextLayouts = keepTextLayouts}, error);
    if (!renderer) throw std::runtime_error(error);
  }

  // Runs frames, timing each one's UI-thread CPU, and reports the averages.
  void Measure(benchmark::State& state, const std::string& key, const std::function<void()>& beforeFrame) {
    for (int i = 0; i < 10; ++i) Frame(beforeFrame);  // the atlas and the cells settle
    double cpu = 0;
    for (auto _ : state) {
      const double start = ThreadCpuMs();
      if (beforeFrame) beforeFrame();
      runtime.Step();
      cpu += ThreadCpuMs() - start;
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
    const auto& frame = renderer->lastFrame();
    const double per_frame = cpu / static_cast<double>(state.iterations());
    state.counters["ui_cpu_ms"] = per_frame;
    state.counters["draw_calls"] = frame.drawCalls;
    state.counters["texture_binds"] = frame.textureBinds;
    state.counters["quads"] = frame.quads;
    g_frame_ms[key] = per_frame;
  }
  void Frame(const std::function<void()>& beforeFrame) {
    if (beforeFrame) beforeFrame();
    runtime.Step();
    glFinish();
  }

  engine::Runtime runtime;
  std::shared_ptr<render::Renderer> renderer;
};

void BM_EmptyFrame(benchmark::State& state) {
  Scene scene;
  scene.Measure(state, "empty", nullptr);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

std::vector<std::shared_ptr<const ui::Texture>> Thumbnails(ui::TextureUploader& uploader) {
  std::vector<std::shared_ptr<const ui::Texture>> out;
  for (int t = 0; t < 8; ++t) {
    std::vector<std::uint8_t> blocks;
    std::array<std::uint8_t, 64> pixels;
    for (int i = 0; i < 16; ++i) {
      pixels[i * 4] = static_cast<std::uint8_t>(30 * t);
      pixels[i * 4 + 1] = static_cast<std::uint8_t>(200 - 20 * t);
      pixels[i * 4 + 2] = 120;
      pixels[i * 4 + 3] = 255;
    }
    std::array<std::uint8_t, 8> block;
    stb_compress_dxt_block(block.data(), pixels.data(), 0, STB_DXT_HIGHQUAL);
    for (int b = 0; b < (320 / 4) * (180 / 4); ++b) blocks.insert(blocks.end(), block.begin(), block.end());
    std::string error;
    out.push_back(uploader.UploadBc1(320, 180, blocks, error));
  }
  return out;
}

class BenchCell : public ui::ListCell {
 public:
  ui::Picture* picture = nullptr;
  ui::Text* title = nullptr;
};

class BenchRows : public engine::Component, public ui::ListDataSource {
 public:
  int count = 0;
  std::vector<std::shared_ptr<const ui::Texture>> thumbnails;

  int NumberOfCells(ui::RecyclingListView&) override { return count; }
  float CellSize(ui::RecyclingListView&, int) override { return 240; }
  ui::ListCell& CellFor(ui::RecyclingListView& list, int index) override {
    auto& cell = static_cast<BenchCell&>(list.GetCell(template_));
    cell.picture->SetTexture(thumbnails[static_cast<std::size_t>(index) % thumbnails.size()]);
    cell.title->SetText("Vídeo número " + std::to_string(index + 1) + ": la canción del día");
    return cell;
  }

 private:
  ui::CellTemplate template_{"Cell", [](engine::Element& e) -> ui::ListCell& {
                               e.AddComponent<ui::ColorRect>().SetColor({0.15f, 0.17f, 0.22f, 1});
                               BenchCell& cell = e.AddComponent<BenchCell>();
                               engine::Element& picture = e.CreateChild("Picture");
                               picture.SetAnchors({0, 0}, {0, 1});
                               picture.SetInsets({12, 12, -400, 12});
                               cell.picture = &picture.AddComponent<ui::Picture>();
                               engine::Element& title = e.CreateChild("Title");
                               title.Stretch({430, 12, 12, 12});
                               cell.title = &title.AddComponent<ui::Text>();
                               cell.title->SetFontSize(40);
                               return cell;
                             }};
};

void BM_ListFrame(benchmark::State& state) {
  Scene scene;
  engine::Element& view = scene.runtime.screen().CreateRoot("List");
  view.SetRect({0, 0, 1080, 1920});
  view.AddComponent<ui::RectMask>();
  ui::RecyclingListView& list = view.AddComponent<ui::RecyclingListView>();
  BenchRows& rows = view.AddComponent<BenchRows>();
  rows.count = static_cast<int>(state.range(0));
  rows.thumbnails = Thumbnails(*scene.runtime.Service<ui::TextureUploader>());
  list.SetDataSource(&rows);
  scene.runtime.Step();
  list.JumpToDataIndex(rows.count / 2);
  float position = list.scrollPosition();
  float step = 37;
  scene.Measure(state, "list/" + std::to_string(rows.count), [&] {
    // Back and forth over about two screens, so cells leave and come back.
    position += step;
    if (position > list.CellStart(rows.count / 2) + 4000 || position < list.CellStart(rows.count / 2)) step = -step;
    list.SetScrollPosition(position);
  });
}
BENCHMARK(BM_ListFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

enum class LabelKind { Kept, LaidOut, None };

void Labels(benchmark::State& state, LabelKind kind) {
  Scene scene(kind != LabelKind::LaidOut);
  const bool text = kind != LabelKind::None;
  engine::Element& root = scene.runtime.screen().CreateRoot("Labels");
  root.SetRect({0, 0, 1080, 1920});
  for (int i = 0; i < 200; ++i) {
    engine::Element& e = root.CreateChild("Label " + std::to_string(i));
    e.SetRect({static_cast<float>(i % 4) * 270, static_cast<float>(i / 4) * 38, 266, 36});
    if (text) {
      ui::Text& label = e.AddComponent<ui::Text>();
      label.SetText("Etiqueta nº " + std::to_string(i));
      label.SetFontSize(28);
    } else {
      e.AddComponent<ui::ColorRect>();
    }
  }
  scene.Measure(state, kind == LabelKind::Kept ? "labels" : kind == LabelKind::LaidOut ? "labels laid out" : "rects", nullptr);
}
void BM_CachedLabels(benchmark::State& state) { Labels(state, LabelKind::Kept); }
void BM_LabelsLaidOut(benchmark::State& state) { Labels(state, LabelKind::LaidOut); }
void BM_PlainRects(benchmark::State& state) { Labels(state, LabelKind::None); }
BENCHMARK(BM_CachedLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsLaidOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vitrina::engine::Log::SetSink([](vitrina::engine::LogLevel, std::string_view) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto small = g_frame_ms.find("list/100"), large = g_frame_ms.find("list/100000");
  if (small != g_frame_ms.end() && large != g_frame_ms.end() && small->second > 0) {
    std::printf("list view frame, UI-thread CPU: %.3f ms with 100 items, %.3f ms with 100000 items: %.2fx\n", small->second,
                large->second, large->second / small->second);
  }
  const auto kept = g_frame_ms.find("labels"), laidOut = g_frame_ms.find("labels laid out"), rects = g_frame_ms.find("rects");
  if (kept != g_frame_ms.end() && laidOut != g_frame_ms.end() && rects != g_frame_ms.end()) {
    std::printf("200 labels, UI-thread CPU per frame: %.3f ms with their layouts kept, %.3f ms laid out every frame, %.3f ms for the "
                "rectangles alone\n",
                kept->second, laidOut->second, rects->second);
  }
  return 0;
}
