// Pictures, on a headless GL context (Mesa's llvmpipe), each figure beside its baseline in the
// same run:
//   BM_UploadBc1Thumbnail    UI-thread cost of one 800x452 thumbnail: the upload of its BC1 blocks
//                            (all the UI thread does per picture; goal at most 1 ms);
//   BM_UploadRgba8Thumbnail  baseline: uploading the same picture uncompressed;
//   BM_DecodeThumbnail       the decode and BC1 compression a worker does per picture, the cost
//                            the UI thread would pay without the worker pool;
//   BM_ThumbnailMemory/0|1   memory per thumbnail, 50 of them held: the texture's bytes and the
//                            process heap's growth (the software GPU keeps textures there), BC1
//                            (goal at most 181 KB) against RGBA8 (1);
//   BM_FiftyThumbnailsWhileScrolling/0|1
//                            50 thumbnails arriving in the cells of a recycling list that scrolls
//                            under a 60 Hz frame loop: the longest frame's UI-thread CPU time
//                            (goal under 8 ms) with the sprite loader (decode on the worker pool),
//                            against (1) the same downloads decoded and compressed on the UI
//                            thread in their completion.
// Counters are milliseconds or kilobytes as named.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <stb_image.h>

#include "content-host/ContentHost.h"
#include "content-host/CoverPicture.h"
#include "images/ImageManager.h"
#include "images/ImageURL.h"
#include "images/SpriteLoader.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"
#include "platform/media/PictureDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlTextureUploader.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/ListCell.h"
#include "platform/ui/ListDataSource.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/TextureUploader.h"

namespace {

using namespace vitrina;
using namespace std::chrono_literals;

constexpr int kThumbnails = 50;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Bytes the process's heap holds in use now (allocations, mapped ones included): freed memory
// that the allocator keeps for reuse does not count, unlike the resident size.
double HeapInUseKb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1000.0;
}

render::GlContext& Context() {
  static std::unique_ptr<render::GlContext> context = [] {
    std::string error;
    auto made = render::GlContext::Create({.headless = true, .width = 64, .height = 64}, error);
    if (!made) throw std::runtime_error(error);
    return made;
  }();
  return *context;
}

const std::string& ThumbnailJpeg() {
  static const std::string jpeg = contenthost::CoverPicture::Jpeg(800, 452, "1480123");
  return jpeg;
}

std::vector<std::uint8_t> ThumbnailRgba() {
  int width = 0;
  int height = 0;
  int components = 0;
  const std::string& jpeg = ThumbnailJpeg();
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(jpeg.data()), static_cast<int>(jpeg.size()),
                                          &width, &height, &components, 4);
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return rgba;
}

// Times `upload` (one texture per call) on the UI thread, freeing each texture untimed.
void TimeUploads(benchmark::State& state, const std::function<std::shared_ptr<const ui::Texture>(std::string&)>& upload) {
  std::string error;
  double cpu = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    auto texture = upload(error);
    cpu += ThreadCpuMs() - start;
    if (!texture) state.SkipWithError(error.c_str());
    bytes = texture ? texture->byteSize() : 0;
    state.PauseTiming();
    texture.reset();
    state.ResumeTiming();
  }
  state.counters["upload_cpu_ms"] = cpu / static_cast<double>(state.iterations());
  state.counters["texture_kb"] = static_cast<double>(bytes) / 1000.0;
}

void BM_UploadBc1Thumbnail(benchmark::State& state) {
  render::GlTextureUploader uploader(Context());
  const media::Bc1Picture picture = media::PictureDecoder::Decode(ThumbnailJpeg());
  TimeUploads(state, [&](std::string& error) {
    return uploader.UploadBc1(picture.width, picture.height, picture.blocks, error);
  });
  state.counters["compressed_on_gpu"] = uploader.compressedUploads() ? 1 : 0;
}
BENCHMARK(BM_UploadBc1Thumbnail)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_UploadRgba8Thumbnail(benchmark::State& state) {
  render::GlTextureUploader uploader(Context());
  const std::vector<std::uint8_t> rgba = ThumbnailRgba();
  TimeUploads(state, [&](std::string& error) { return uploader.UploadRgba8(800, 452, rgba, error); });
}
BENCHMARK(BM_UploadRgba8Thumbnail)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_DecodeThumbnail(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    media::Bc1Picture picture = media::PictureDecoder::Decode(ThumbnailJpeg());
    cpu += ThreadCpuMs() - start;
    benchmark::DoNotOptimize(picture.blocks.data());
  }
  state.counters["decode_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeThumbnail)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ThumbnailMemory(benchmark::State& state) {
  const bool rgba8 = state.range(0) == 1;
  render::GlTextureUploader uploader(Context());
  const media::Bc1Picture picture = media::PictureDecoder::Decode(ThumbnailJpeg());
  const std::vector<std::uint8_t> rgba = ThumbnailRgba();
  std::string error;
  double texture_bytes = 0;
  double heap = 0;
  for (auto _ : state) {
    std::vector<std::shared_ptr<const ui::Texture>> held;
    held.reserve(kThumbnails);
    const double before = HeapInUseKb();
    for (int i = 0; i < kThumbnails; ++i) {
      held.push_back(rgba8 ? uploader.UploadRgba8(800, 452, rgba, error)
                           : uploader.UploadBc1(picture.width, picture.height, picture.blocks, error));
      if (!held.back()) state.SkipWithError(error.c_str());
    }
    heap += (HeapInUseKb() - before) / kThumbnails;
    texture_bytes = static_cast<double>(uploader.liveBytes()) / kThumbnails;
  }
  state.counters["texture_kb_per_thumbnail"] = texture_bytes / 1000.0;
  state.counters["heap_kb_per_thumbnail"] = heap / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThumbnailMemory)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

constexpr int kListCells = 120;

// The content host with the list's covers already made, so the host's own work is not measured.
contenthost::ContentHost& Host() {
  static std::unique_ptr<contenthost::ContentHost> host = [] {
    contenthost::HostSettings settings;
    settings.apiKey = "key";
    settings.apiSecret = "secret";
    auto made = std::make_unique<contenthost::ContentHost>(settings);
    made->Start();
    httplib::Client warm("127.0.0.1", made->port());
    for (int n = 0; n < kListCells; ++n) warm.Get("/covers/grey/800x452/" + std::to_string(1480000 + n) + ".jpg");
    return made;
  }();
  return *host;
}

std::string CoverAddress(int n) {
  return Host().address() + "/covers/grey/800x452/" + std::to_string(1480000 + n) + ".jpg";
}

// One list cell: a thumbnail picture with its ImageURL.
class ThumbnailCell : public ui::ListCell {
 public:
  ui::Picture* picture = nullptr;
  ImageURL* image = nullptr;
  std::string address;  // the inline baseline's binding
};

// The list's data source. With the sprite loader a cell binds its thumbnail through ImageURL;
// the baseline fetches it with a plain GET and decodes, compresses and uploads it on the UI
// thread in the request's completion.
class Thumbnails : public ui::ListDataSource {
 public:
  Thumbnails(bool inlineDecode, engine::Runtime& runtime) : inline_(inlineDecode), runtime_(runtime) {}

  int NumberOfCells(ui::RecyclingListView&) override { return kListCells; }
  float CellSize(ui::RecyclingListView&, int) override { return 80; }
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override {
    auto& cell = static_cast<ThumbnailCell&>(list.GetCell(cellTemplate));
    cell.element().SetName("Cell " + std::to_string(dataIndex));
    const std::string address = CoverAddress(dataIndex);
    if (!inline_) {
      cell.image->SetImage(address, true);
    } else if (cell.address != address) {
      cell.address = address;
      cell.picture->SetTexture(nullptr);
      FetchInline(cell, address);
    }
    return cell;
  }

  int arrived = 0;  // pictures that reached a cell
  ui::CellTemplate cellTemplate{"Cell", [](engine::Element& e) -> ui::ListCell& {
                                  auto& cell = e.AddComponent<ThumbnailCell>();
                                  cell.picture = &e.AddComponent<ui::Picture>();
                                  cell.image = &e.AddComponent<ImageURL>();
                                  return cell;
                                }};

 private:
  void FetchInline(ThumbnailCell& cell, const std::string& address) {
    engine::WeakRef<ThumbnailCell> target(&cell);
    runtime_.Service<net::HttpClient>()
        ->Create(address, net::Method::Get,
                 [this, target, address](net::HttpRequest&, const net::HttpResponse* response) {
                   ThumbnailCell* cell = target.Get();
                   if (response == nullptr || cell == nullptr || cell->address != address) return;
                   const media::Bc1Picture picture = media::PictureDecoder::Decode(response->body());
                   std::string error;
                   cell->picture->SetTexture(runtime_.Service<ui::TextureUploader>()->UploadBc1(
                       picture.width, picture.height, picture.blocks, error));
                   ++arrived;
                 })
        ->Send();
  }

  bool inline_;
  engine::Runtime& runtime_;
};

struct FrameFigures {
  double longest = 0;
  int over8 = 0;
  int frames = 0;
  double wall = 0;
};

// 50 thumbnails arriving while a list of thumbnail cells scrolls: 60 Hz frames on the real clock,
// the list moving 20 px a frame (a new 80 px cell every four frames) until it reaches its end,
// then resting, until 50 pictures have reached cells. Each frame's Step is timed in UI-thread
// CPU time.
void BM_FiftyThumbnailsWhileScrolling(benchmark::State& state) {
  const bool on_ui_thread = state.range(0) == 1;
  Host();
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  FrameFigures total;
  double longest = 0;
  for (auto _ : state) {
    engine::Runtime runtime;
    runtime.SetService<ui::TextureUploader>(std::make_shared<render::GlTextureUploader>(Context()));
    runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread()));
    engine::WorkerPool::Of(runtime);
    Thumbnails thumbnails(on_ui_thread, runtime);
    SpriteLoader* loader = nullptr;
    ui::RecyclingListView* list = nullptr;
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& root = s.CreateRoot("Menu");
      root.SetRect({0, 0, 1080, 1920});
      ImageManager& registry = root.AddComponent<ImageManager>();
      loader = &root.AddComponent<SpriteLoader>();
      registry.iconLoader = registry.imageLoader = loader;
      engine::Element& view = root.CreateChild("List");
      view.SetRect({0, 0, 1080, 1600});
      list = &view.AddComponent<ui::RecyclingListView>();
    });
    if (!on_ui_thread) {
      loader->OnSpriteLoaded.Subscribe([&](const std::string&, const Sprite&) { ++thumbnails.arrived; });
    }
    list->SetDataSource(&thumbnails);

    FrameFigures figures;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (thumbnails.arrived < kThumbnails) {
      next += std::chrono::microseconds(16667);
      const double before = ThreadCpuMs();
      if (figures.frames > 0) list->SetScrollPosition(list->scrollPosition() + 20);
      runtime.Step();
      const double cost = ThreadCpuMs() - before;
      figures.longest = std::max(figures.longest, cost);
      figures.over8 += cost >= 8.0 ? 1 : 0;
      ++figures.frames;
      std::this_thread::sleep_until(next);
      if (std::chrono::steady_clock::now() - start > 60s) throw std::runtime_error("thumbnails never arrived");
    }
    figures.wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, figures.longest);
    total.longest += figures.longest;
    total.over8 += figures.over8;
    total.frames += figures.frames;
    total.wall += figures.wall;
  }
  engine::Log::SetSink({});
  const double n = static_cast<double>(state.iterations());
  state.counters["longest_frame_cpu_ms"] = longest;
  state.counters["mean_longest_frame_cpu_ms"] = total.longest / n;
  state.counters["frames_over_8ms"] = total.over8 / n;
  state.counters["frames"] = total.frames / n;
  state.counters["fifty_arrived_ms"] = total.wall / n;
}
BENCHMARK(BM_FiftyThumbnailsWhileScrolling)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
