#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "NetTestFixture.h"
#include "platform/net/BodySink.h"
#include "support/Gzip.h"

namespace vitrina::net {
namespace {

using namespace std::chrono_literals;

// A sink that asks for a pause once `hold` bytes are unread; the test thread reads with Take,
// which resumes the transfer if it was paused.
class HeldBody : public BodySink {
 public:
  explicit HeldBody(std::size_t hold) : hold_(hold) {}

  void Begin() override {
    std::lock_guard lock(mutex_);
    ++begins_;
    unread_ = 0;
    paused_ = false;
    bytes_.clear();
  }
  bool Write(std::string_view bytes) override {
    std::lock_guard lock(mutex_);
    if (paused_) ++writes_while_paused_;
    bytes_.append(bytes);
    unread_ += bytes.size();
    if (unread_ >= hold_ && !paused_) {
      paused_ = true;
      ++pauses_;
    }
    return !paused_;
  }
  // Reads what has come; returns whether the sink was paused.
  bool Take() {
    bool resume = false;
    {
      std::lock_guard lock(mutex_);
      unread_ = 0;
      resume = paused_;
      paused_ = false;
    }
    if (resume) Resume();
    return resume;
  }
  bool paused() {
    std::lock_guard lock(mutex_);
    return paused_;
  }
  std::string bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  int pauses() {
    std::lock_guard lock(mutex_);
    return pauses_;
  }
  int begins() {
    std::lock_guard lock(mutex_);
    return begins_;
  }
  int writesWhilePaused() {
    std::lock_guard lock(mutex_);
    return writes_while_paused_;
  }

 private:
  const std::size_t hold_;
  std::mutex mutex_;
  std::string bytes_;
  std::size_t unread_ = 0;
  bool paused_ = false;
  int pauses_ = 0;
  int begins_ = 0;
  int writes_while_paused_ = 0;
};

// 1600 pieces of 1000 bytes, each of its own letter, so that a lost, repeated or reordered piece shows;
// decoded, they make several of the client's pieces (BodyDecoder::kOutputBytes).
constexpr std::size_t kPieces = 1600;
std::string Piece(std::size_t index) { return std::string(1000, static_cast<char>('a' + index % 26)); }
std::string WholeBody() {
  std::string body;
  for (std::size_t i = 0; i < kPieces; ++i) body += Piece(i);
  return body;
}

// "/pieces" as text the server compresses, "/raw-pieces" as bytes it does not.
void ServePieces(httplib::Server& s) {
  s.Get("/(raw-)?pieces", [](const httplib::Request& request, httplib::Response& response) {
    const char* type = request.matches[1].matched ? "application/octet-stream" : "text/plain";
    response.set_chunked_content_provider(type, [](std::size_t offset, httplib::DataSink& sink) {
      const std::size_t index = offset / 1000;
      if (index >= kPieces) {
        sink.done();
        return true;
      }
      const std::string piece = Piece(index);
      return sink.write(piece.data(), piece.size());
    });
  });
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Held longer than both the idle limit (1 s) and the request's overall time-out, the transfer is
// neither a stalled server nor late: the wait was the reader's.
TEST_F(NetTest, ASinkThatHoldsBackPausesTheTransferAndTheWholeBodyArrivesInOrder) {
  Serve(ServePieces);
  HttpClient& http = Client();
  for (const auto& [path, encoding] : {std::pair{"/pieces", "gzip"}, std::pair{"/raw-pieces", ""}}) {
    SCOPED_TRACE(path);
    auto sink = std::make_shared<HeldBody>(50'000);
    auto request = http.Create(Url(path), Method::Get, nullptr);
    request->SetBodySink(sink);
    request->SetMaxBodyBytes(2'000'000);
    request->SetTimeout(1500ms);
    request->Send();

    ASSERT_TRUE(WaitFor([&] { return sink->paused(); }));
    const std::size_t held = sink->bytes().size();
    std::this_thread::sleep_for(1600ms);
    runtime.Step();
    EXPECT_EQ(request->state(), RequestState::Processing);
    EXPECT_EQ(sink->bytes().size(), held);

    StepUntil([&] {
      sink->Take();
      return request->state() != RequestState::Processing;
    });
    EXPECT_EQ(ToString(request->state()), ToString(RequestState::Finished)) << request->error();
    EXPECT_TRUE(sink->bytes() == WholeBody()) << sink->bytes().size() << " bytes";
    ASSERT_NE(request->response(), nullptr);
    EXPECT_EQ(request->response()->header("Content-Encoding").value_or(""), encoding);
    EXPECT_EQ(request->response()->bodyBytes(), kPieces * 1000);
    EXPECT_GT(sink->pauses(), 2);
    EXPECT_EQ(sink->writesWhilePaused(), 0);
  }
}

// A body far past its request's limit fails by that limit, in the same words, whether it comes
// compressed (a gzip bomb of 1 GiB in about 1 MiB) or not, and whether a sink that holds back
// takes it or the client keeps it: a pause never leaves a compressed body's rest to libcurl,
// whose own buffer for it would run out first ("Out of memory").
TEST_F(NetTest, ABodyPastItsLimitFailsByTheLimitCompressedOrNotStreamedOrKept) {
  const std::string bomb = testing::GzipCompressed("", std::size_t{1} << 30, '\0');
  Serve([&bomb](httplib::Server& s) {
    s.Get("/bomb", [&bomb](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content(bomb, "application/octet-stream");
    });
    s.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
        const std::string piece(std::size_t{1} << 16, 'x');
        return sink.write(piece.data(), piece.size());
      });
    });
  });
  HttpClient& http = Client();
  constexpr std::size_t kLimit = std::size_t{8} << 20;
  struct Case {
    const char* path;
    bool streamed;
    std::shared_ptr<HeldBody> sink = nullptr;
    std::shared_ptr<HttpRequest> request = nullptr;
  };
  std::vector<Case> cases = {{"/bomb", true}, {"/bomb", false}, {"/endless", true}, {"/endless", false}};
  for (Case& c : cases) {
    c.request = http.Create(Url(c.path), Method::Get, nullptr);
    if (c.streamed) {
      c.sink = std::make_shared<HeldBody>(std::size_t{1} << 20);
      c.request->SetBodySink(c.sink);
    }
    c.request->SetMaxBodyBytes(kLimit);
    c.request->Send();
  }
  StepUntil(
      [&] {
        for (Case& c : cases) {
          if (c.sink) c.sink->Take();
        }
        return std::all_of(cases.begin(), cases.end(),
                           [](const Case& c) { return c.request->state() != RequestState::Processing; });
      },
      60s);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.streamed ? " to a sink" : " kept"));
    EXPECT_EQ(ToString(c.request->state()), ToString(RequestState::Error));
    EXPECT_EQ(c.request->error(), "the reply body is larger than 8388608 bytes");
    if (c.sink) {
      EXPECT_LE(c.sink->bytes().size(), kLimit);
    }
  }
}

// A compressed body that is cut short, or is not of its encoding, is a failed request; an
// encoding the client did not ask for is refused before any of the body reaches the sink.
TEST_F(NetTest, ACompressedBodyThatCannotBeDecodedFailsTheRequest) {
  const std::string whole = testing::GzipCompressed("", 100'000, '\0');
  Serve([&whole](httplib::Server& s) {
    s.Get("/(cut|garbled|brotli)", [&whole](const httplib::Request& request, httplib::Response& response) {
      const std::string which = request.matches[1];
      response.set_header("Content-Encoding", which == "brotli" ? "br" : "gzip");
      response.set_content(which == "cut" ? whole.substr(0, whole.size() / 2) : std::string("not compressed"),
                           "application/octet-stream");
    });
  });
  HttpClient& http = Client();
  for (const auto& [path, words] : {std::pair{"/cut", "ends inside its compressed stream"},
                                    std::pair{"/garbled", "cannot be decoded"},
                                    std::pair{"/brotli", "content encoding \"br\""}}) {
    SCOPED_TRACE(path);
    auto sink = std::make_shared<HeldBody>(std::size_t{1} << 20);
    auto request = http.Create(Url(path), Method::Get, nullptr);
    request->SetBodySink(sink);
    request->SetMaxBodyBytes(2'000'000);
    request->Send();
    StepUntil([&] { return request->state() != RequestState::Processing; });
    EXPECT_EQ(ToString(request->state()), ToString(RequestState::Error));
    EXPECT_NE(request->error().find(words), std::string::npos) << request->error();
    if (std::string(path) == "/brotli") {
      EXPECT_EQ(sink->bytes(), "");
    }
  }
}

// A sink that never resumes: aborting its request, or shutting its client down, still ends the
// transfer at once, and a Resume once the client is gone does nothing.
TEST_F(NetTest, APausedTransferEndsWhenAbortedOrWhenItsClientShutsDown) {
  Serve(ServePieces);
  HttpClient& http = Client();
  auto aborted_sink = std::make_shared<HeldBody>(1);
  auto aborted = http.Create(Url("/pieces"), Method::Get, nullptr);
  aborted->SetBodySink(aborted_sink);
  aborted->SetMaxBodyBytes(2'000'000);
  aborted->Send();
  auto orphan_sink = std::make_shared<HeldBody>(1);
  auto orphan = http.Create(Url("/pieces"), Method::Get, nullptr);
  orphan->SetBodySink(orphan_sink);
  orphan->SetMaxBodyBytes(2'000'000);
  orphan->Send();
  ASSERT_TRUE(WaitFor([&] { return aborted_sink->paused() && orphan_sink->paused(); }));

  aborted->Abort();
  StepUntil([&] { return aborted->state() != RequestState::Processing; }, 2s);
  EXPECT_EQ(aborted->state(), RequestState::Aborted);
  EXPECT_TRUE(aborted_sink->Take());  // a resume for a transfer that has ended

  const auto started = std::chrono::steady_clock::now();
  client.reset();
  runtime.SetService<HttpClient>(nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_EQ(orphan->state(), RequestState::Aborted);
  EXPECT_TRUE(orphan_sink->Take());
  EXPECT_EQ(orphan_sink->writesWhilePaused(), 0);
}

// The challenge's reply is dropped and the answer to the credentials begins anew; a sink that
// holds back pauses and resumes within that answer as within any other.
TEST_F(NetTest, ASinkThatHoldsBackGetsTheWholeAnswerToAChallenge) {
  Serve([](httplib::Server& s) {
    s.Get("/account", [](const httplib::Request& request, httplib::Response& response) {
      if (request.get_header_value("Authorization").starts_with("Basic ")) {
        response.set_content(WholeBody(), "text/plain");
        return;
      }
      response.status = 401;
      response.set_header("WWW-Authenticate", "Basic realm=\"vitrina\"");
      response.set_content(std::string(3000, 'n'), "text/plain");
    });
  });
  auto sink = std::make_shared<HeldBody>(50'000);
  auto request = Client().Create(Url("/account"), Method::Get, nullptr);
  request->SetChallengeAuth("user", "secret");
  request->SetBodySink(sink);
  request->SetMaxBodyBytes(2'000'000);
  request->Send();
  StepUntil([&] {
    sink->Take();
    return request->state() != RequestState::Processing;
  });
  EXPECT_EQ(ToString(request->state()), ToString(RequestState::Finished)) << request->error();
  EXPECT_TRUE(sink->bytes() == WholeBody()) << sink->bytes().size() << " bytes";
  EXPECT_EQ(sink->begins(), 2);
  EXPECT_GT(sink->pauses(), 2);
}

}  // namespace
}  // namespace vitrina::net
