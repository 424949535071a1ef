// Reading one content list reply (the content host's generated category of N videos, ~570 bytes
// an item), fed in pieces of 16 KiB as the network hands them over:
//   BM_ContentReplyReader/N  the refresh's reader: the reply's videos, mapped as the items end;
//   BM_ParseOnly/N           the floor no reader can beat here: Boost.JSON's incremental parser
//                            over the same pieces with a handler that keeps nothing (the UTF-8
//                            check and the unescaping included);
//   BM_WholeText/N           the whole-text mapping, for the record: the text parsed into a
//                            document, read into its records, then each item mapped.
// Counters: item_time is the time per item in seconds ("296n" is 296 ns); the time columns are per
// reply.

#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "catalogue/wire/ContentMapping.h"
#include "catalogue/wire/ContentReplyReader.h"
#include "catalogue/wire/VideoApiResponse.h"
#include "content-host/Catalogue.h"
#include "content-host/CatalogueGenerator.h"
#include "platform/net/JsonMapping.h"

namespace {

using namespace vitrina;

constexpr std::size_t kPiece = 16 * 1024;
constexpr std::int32_t kRubric = 59281;

// The generated reply of N videos, made once per size.
const std::string& Reply(int videos) {
  static std::map<int, std::string> replies;
  std::string& text = replies[videos];
  if (text.empty()) {
    const contenthost::Catalogue catalogue = contenthost::CatalogueGenerator::Generate(7, videos);
    text = boost::json::serialize(catalogue.ContentListReply(std::to_string(kRubric), "http://127.0.0.1:8080"));
  }
  return text;
}

template <typename Feed>
void EachPiece(const std::string& text, Feed feed) {
  for (std::size_t at = 0; at < text.size(); at += kPiece) feed(std::string_view(text).substr(at, kPiece));
}

void Report(benchmark::State& state, std::size_t items) {
  state.counters["item_time"] = benchmark::Counter(static_cast<double>(items),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Reply(static_cast<int>(state.range(0))).size()));
}

void BM_ContentReplyReader(benchmark::State& state) {
  const std::string& text = Reply(static_cast<int>(state.range(0)));
  ContentReplyReader reader(kRubric);
  std::size_t videos = 0;
  for (auto _ : state) {
    EachPiece(text, [&](std::string_view piece) { reader.Write(piece); });
    ContentReply reply = reader.Finish();
    if (reply.parseFailure || reply.failure) state.SkipWithError("the reply did not read");
    videos = reply.songs.size();
    benchmark::DoNotOptimize(reply);
  }
  state.counters["videos"] = static_cast<double>(videos);
  Report(state, videos);
}
BENCHMARK(BM_ContentReplyReader)->Arg(10000)->Unit(benchmark::kMillisecond);

// Takes every event and keeps nothing.
struct NullHandler {
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);
  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }
  bool on_object_begin(boost::json::error_code&) { return true; }
  bool on_object_end(std::size_t, boost::json::error_code&) { return true; }
  bool on_array_begin(boost::json::error_code&) { return true; }
  bool on_array_end(std::size_t, boost::json::error_code&) { return true; }
  bool on_key_part(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_key(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_string_part(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_string(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_int64(std::int64_t, boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_uint64(std::uint64_t, boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_double(double, boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_bool(bool, boost::json::error_code&) { return true; }
  bool on_null(boost::json::error_code&) { return true; }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }
};

void BM_ParseOnly(benchmark::State& state) {
  const std::string& text = Reply(static_cast<int>(state.range(0)));
  boost::json::parse_options options;
  options.max_depth = net::kMaxJsonDepth;
  boost::json::basic_parser<NullHandler> parser(options);
  for (auto _ : state) {
    boost::json::error_code error;
    EachPiece(text, [&](std::string_view piece) { parser.write_some(true, piece.data(), piece.size(), error); });
    parser.write_some(false, nullptr, 0, error);
    if (error) state.SkipWithError("the reply did not parse");
    parser.reset();
  }
  Report(state, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_ParseOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WholeText(benchmark::State& state) {
  const std::string& text = Reply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const VideoApiResponse parsed = net::FromJson<VideoApiResponse>(text);
    std::vector<Video> videos;
    for (std::size_t i = 0; i < parsed.data.data->size(); ++i) {
      if (auto video = MapContentItem((*parsed.data.data)[i], kRubric, static_cast<std::int32_t>(i))) videos.push_back(std::move(*video));
    }
    benchmark::DoNotOptimize(videos);
  }
  Report(state, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_WholeText)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
