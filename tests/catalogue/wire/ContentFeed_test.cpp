#include "catalogue/wire/ContentFeed.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host-common/HostServer.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"
#include "platform/net/HttpClient.h"

namespace vitrina {
namespace {

using namespace std::chrono_literals;

constexpr int kItems = 12'000;  // about 3.5 MB of text, several times what a feed holds unread

std::string ContentList() {
  std::string text = R"({"code":200,"error":0,"data":{"n":)" + std::to_string(kItems) + R"(,"data":[)";
  for (int i = 1; i <= kItems; ++i) {
    if (i > 1) text += ",";
    text += R"({"ctt_id":")" + std::to_string(i) + R"(","ctt_label":"Video )" + std::to_string(i) +
            R"(","ctt_upd_date":"2024-02-01 10:00:00","ctt_rub":["7"],)"
            R"("vod_version":[{"v_url":"a"},{"v_url":"b"},{"v_url":"/v/)" + std::to_string(i) +
            R"(.mp4"}],"ctt_cover_url":["/c/1.jpg","/grey/400/1.jpg","/grey/800x452/)" + std::to_string(i) + R"(.jpg"]})";
  }
  return text + "]}}";
}

// Keeps the pool's one worker busy until opened (at the latest when the test ends).
class HeldWorker {
 public:
  explicit HeldWorker(engine::WorkerPool& pool) {
    pool.Post([gate = gate_.get_future().share()] {
      gate.wait();
      return engine::WorkerPool::Completion();
    });
  }
  ~HeldWorker() { Open(); }
  void Open() {
    if (open_) return;
    open_ = true;
    gate_.set_value();
  }

 private:
  std::promise<void> gate_;
  bool open_ = false;
};

class ContentFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body_ = ContentList();
    server_ = std::make_unique<hostcommon::HostServer>([this](httplib::Server& s) {
      s.Get("/list", [this](const httplib::Request&, httplib::Response& response) {
        // A type the server does not compress, so the transfer waits on nothing but the reader.
        response.set_content(body_, "application/octet-stream");
      });
    });
    server_->Start();
    client_ = std::make_shared<net::HttpClient>(runtime_.mainThread());
    runtime_.SetService(client_);
    pool_ = std::make_shared<engine::WorkerPool>(runtime_.mainThread(), 1);
  }

  std::shared_ptr<net::HttpRequest> Fetch(const std::shared_ptr<ContentFeed>& feed) {
    auto request = client_->Create("http://127.0.0.1:" + std::to_string(server_->port()) + "/list", net::Method::Get,
                                   nullptr);
    request->SetBodySink(feed);
    request->SetMaxBodyBytes(body_.size());
    request->Send();
    return request;
  }

  // Steps frames for `time`, or until `done` holds when it is given.
  void StepFor(std::chrono::milliseconds time, const std::function<bool()>& done = nullptr) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end && !(done && done())) {
      runtime_.mainThread().WaitForPost(10ms);
      runtime_.Step();
    }
  }

  std::string body_;
  std::unique_ptr<hostcommon::HostServer> server_;
  engine::Runtime runtime_;
  std::shared_ptr<net::HttpClient> client_;
  std::shared_ptr<engine::WorkerPool> pool_;
};

// Nothing reads while the worker is busy: the reply stops coming once the feed holds its share,
// and comes whole, in order, once reading starts.
TEST_F(ContentFeedTest, AFeedWhoseReaderIsHeldUpPausesTheTransferUntilItReads) {
  HeldWorker held(*pool_);
  auto feed = std::make_shared<ContentFeed>(*pool_, 7);
  const auto request = Fetch(feed);
  // The whole text takes a few milliseconds over loopback when nothing holds it back.
  StepFor(1s);
  EXPECT_EQ(request->state(), net::RequestState::Processing);

  held.Open();
  StepFor(20s, [&] { return request->state() != net::RequestState::Processing; });
  ASSERT_EQ(net::ToString(request->state()), net::ToString(net::RequestState::Finished)) << request->error();
  std::optional<ContentReply> read;
  feed->Close([&](ContentReply& reply) { read = std::move(reply); });
  StepFor(20s, [&] { return read.has_value(); });
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->parseFailure);
  EXPECT_FALSE(read->failure);
  ASSERT_EQ(read->songs.size(), static_cast<std::size_t>(kItems));
  for (int i = 0; i < kItems; ++i) {
    if (read->songs[i].Id != i + 1) {
      ADD_FAILURE() << "video " << i << " has the id " << read->songs[i].Id;
      break;
    }
  }
  EXPECT_EQ(read->songs.back().VideoUrl, "/v/" + std::to_string(kItems) + ".mp4");
}

// A feed given up while its transfer is paused lets the transfer run to its end, though nothing
// reads any more.
TEST_F(ContentFeedTest, ACancelledFeedLetsItsPausedTransferEnd) {
  HeldWorker held(*pool_);
  auto feed = std::make_shared<ContentFeed>(*pool_, 7);
  const auto request = Fetch(feed);
  StepFor(1s);
  ASSERT_EQ(request->state(), net::RequestState::Processing);
  feed->Cancel();
  StepFor(10s, [&] { return request->state() != net::RequestState::Processing; });
  ASSERT_EQ(net::ToString(request->state()), net::ToString(net::RequestState::Finished)) << request->error();
  EXPECT_EQ(request->response()->bodyBytes(), body_.size());
}

}  // namespace
}  // namespace vitrina
