// What the HTTP client and the JSON mapping cost the frame loop:
//   BM_ParseJson / BM_MapContentReply: parsing, and parsing plus mapping, of an 1800-item content
//     list reply (about 1 MB) into the refresh's records.
//   BM_CompletionLatency/<mode>: a real 60 fps frame loop and a loopback content host; how many
//     frames start between the host writing its reply and the completion callback running, and
//     how long the callback keeps the UI thread. Modes: 0 a small reply; 1 the 1 MB reply mapped
//     by a body parser on the network thread; 2 the 1 MB reply mapped inside the callback.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "catalogue/wire/VideoApiResponse.h"
#include "content-host/CatalogueGenerator.h"
#include "host-common/HostServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonMapping.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string& LargeReply() {
  static const std::string reply = [] {
    const auto catalogue = vitrina::contenthost::CatalogueGenerator::Generate(1, 1800);
    return boost::json::serialize(catalogue.ContentListReply("59281", "http://127.0.0.1:8080"));
  }();
  return reply;
}

void BM_ParseJson(benchmark::State& state) {
  const std::string& reply = LargeReply();
  for (auto _ : state) benchmark::DoNotOptimize(vitrina::net::ParseJson(reply));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_MapContentReply(benchmark::State& state) {
  const std::string& reply = LargeReply();
  for (auto _ : state) benchmark::DoNotOptimize(vitrina::net::FromJson<vitrina::VideoApiResponse>(reply));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
  state.counters["items"] = static_cast<double>(vitrina::net::FromJson<vitrina::VideoApiResponse>(reply).data.data->size());
}
BENCHMARK(BM_MapContentReply)->Unit(benchmark::kMillisecond);

void BM_CompletionLatency(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const std::string body = mode == 0 ? std::string(R"({"data":{"data":[]},"code":200,"error":0})") : LargeReply();
  std::atomic<Clock::rep> replied{0};
  vitrina::hostcommon::HostServer server([&](httplib::Server& s) {
    s.Get("/", [&](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "application/json; charset=utf-8");  // uncompressed, as the content host sends it
      replied = Clock::now().time_since_epoch().count();
    });
  });
  server.Start();
  vitrina::engine::LogCapture quiet;
  vitrina::engine::Runtime runtime;
  auto client = std::make_shared<vitrina::net::HttpClient>(runtime.mainThread());
  runtime.SetService(client);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  const auto frame = std::chrono::microseconds(16'667);

  double frames_total = 0, ui_ms_total = 0, latency_ms_total = 0;
  int frames_max = 0;
  for (auto _ : state) {
    replied = 0;
    bool done = false;
    Clock::time_point called;
    double ui_ms = 0;
    auto request = client->Create(url, vitrina::net::Method::Get, [&](vitrina::net::HttpRequest&, const vitrina::net::HttpResponse* response) {
      const auto start = Clock::now();
      if (mode == 1) benchmark::DoNotOptimize(response->Parsed<vitrina::VideoApiResponse>().code);
      if (mode == 2) benchmark::DoNotOptimize(vitrina::net::FromJson<vitrina::VideoApiResponse>(response->body()).code);
      called = Clock::now();
      ui_ms = std::chrono::duration<double, std::milli>(called - start).count();
      done = true;
    });
    if (mode == 1) {
      request->SetBodyParser([](const std::string& text) -> std::any {
        return vitrina::net::FromJson<vitrina::VideoApiResponse>(text);
      });
    }
    request->Send();
    int frames_after_reply = 0;
    auto next = Clock::now();
    while (!done) {
      const auto frame_start = Clock::now();
      const Clock::rep reply_time = replied.load();
      const bool reply_written = reply_time != 0 && frame_start.time_since_epoch().count() >= reply_time;
      runtime.Step(1.0f / 60.0f);
      if (reply_written) ++frames_after_reply;
      next += frame;
      std::this_thread::sleep_until(next);
    }
    const double latency_ms =
        std::chrono::duration<double, std::milli>(called.time_since_epoch() - Clock::duration(replied.load())).count();
    state.SetIterationTime(latency_ms / 1000.0);
    frames_total += frames_after_reply;
    frames_max = std::max(frames_max, frames_after_reply);
    ui_ms_total += ui_ms;
    latency_ms_total += latency_ms;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frames_after_reply"] = frames_total / n;
  state.counters["frames_after_reply_max"] = frames_max;
  state.counters["reply_to_callback_ms"] = latency_ms_total / n;
  state.counters["callback_ui_ms"] = ui_ms_total / n;
  client.reset();
  runtime.SetService<vitrina::net::HttpClient>(nullptr);
}
BENCHMARK(BM_CompletionLatency)->Arg(0)->Arg(1)->Arg(2)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
