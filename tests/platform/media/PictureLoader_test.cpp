/*
 * Loads pictures over HTTP and from local files and checks that each load ends in one texture, one
 * error or, once stopped, in silence. The loader draws on services of the runtime: the HTTP client
 * fetches, the worker pool decodes and the uploader makes the texture. Results come back in
 * frames, so tests start a load, step until the callback has run, then look at the recorded
 * outcome. The returned download has to be kept, because letting go of it stops the load. A
 * content host on loopback serves covers, counts requests and produces faults on demand.
 */
#include "platform/media/PictureLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content-host/ContentHost.h"
#include "content-host/CoverPicture.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WorkerPool.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/TextureUploader.h"
#include "support/HeadlessUploader.h"
#include "support/TempDir.h"

namespace vitrina::media {
namespace {

using namespace std::chrono_literals;

// The count tells a missing callback from a repeated one, which the texture and error alone would
// not show.
struct Outcome {
  int calls = 0;
  std::shared_ptr<const ui::Texture> texture;
  std::string error;
};

// The callback writes through a reference, so the outcome must stay in place until the download
// has ended or been stopped.
PictureDownload::Done Record(Outcome& outcome) {
  return [&outcome](std::shared_ptr<const ui::Texture> texture, const std::string& error) {
    ++outcome.calls;
    outcome.texture = std::move(texture);
    outcome.error = error;
  };
}

// The content host on loopback (declared first, so it outlives the client), a frame loop on a
// manual clock with the HTTP client, a worker pool and a headless renderer's uploader as its
// services.
class PictureLoaderTest : public ::testing::Test {
 protected:
  // The worker count is a parameter so that a derived fixture can ask for a single worker.
  explicit PictureLoaderTest(std::size_t workers = 2) {
    contenthost::HostSettings settings;
    settings.apiKey = "key";
    settings.apiSecret = "secret";
    // Files that a test writes into this folder can also be requested from the host, as the
    // oversized picture is.
    settings.pictureFolder = folder.path().string();
    host = std::make_unique<contenthost::ContentHost>(settings);
    host->Start();
    net::ClientLimits limits;
    limits.connectTimeout = 5s;
    runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread(), limits));
    // Client and pool both post to this runtime's main-thread queue, so their results arrive when
    // a test steps.
    runtime.SetService(std::make_shared<engine::WorkerPool>(runtime.mainThread(), workers));
    gpu.Attach(runtime);
  }

  // Checked here and not in the constructor: a fatal assertion needs a function returning void,
  // and a failure in SetUp skips the test body.
  void SetUp() override { ASSERT_TRUE(gpu.ok()) << gpu.error(); }

  std::string Url(const std::string& path) const { return host->address() + path; }
  PictureLoader& loader() { return PictureLoader::Of(runtime); }
  engine::WorkerPool& pool() { return *runtime.Service<engine::WorkerPool>(); }

  void StepUntil(const std::function<bool()>& done) {
    // Real time, since the network and the decoding take real time whatever the frame clock says.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        // Records the failure and returns, so the test goes on to its own checks, which then show
        // what had arrived.
        ADD_FAILURE() << "still waiting";
        return;
      }
      // Waits up to 20 ms for a post before each frame, which keeps the loop from spinning while
      // threads work.
      runtime.mainThread().WaitForPost(20ms);
      runtime.Step();
    }
  }
  // Frames for `duration` of real time, so that anything still on its way could arrive.
  void StepFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
      runtime.mainThread().WaitForPost(10ms);
      runtime.Step();
    }
  }

  // Declared before the host that serves it, so it is removed after the host has gone.
  testing::TempDir folder;
  std::unique_ptr<contenthost::ContentHost> host;
  // Members are destroyed in reverse order, so the runtime goes before the uploader attached to
  // it.
  testing::HeadlessUploader gpu;
  engine::Runtime runtime;
};

TEST_F(PictureLoaderTest, ACoverArrivesAsABc1TextureOfItsSizeAfterOneRequest) {
  const std::string path = "/covers/grey/800x452/1480123.jpg";
  Outcome outcome;
  const auto download = loader().Load(Url(path), Record(outcome));
  EXPECT_EQ(outcome.calls, 0);  // never inside Load
  EXPECT_TRUE(download->running());
  StepUntil([&] { return outcome.calls > 0; });
  ASSERT_TRUE(outcome.texture) << outcome.error;
  EXPECT_EQ(outcome.texture->width(), 800);
  EXPECT_EQ(outcome.texture->height(), 452);
  EXPECT_EQ(outcome.texture->format(), ui::PixelFormat::Bc1);
  EXPECT_TRUE(outcome.texture->compressed());
  // BC1 stores each block of 4 by 4 pixels in 8 bytes: 800 / 4 = 200 by 452 / 4 = 113 blocks, and
  // 200 * 113 * 8 = 180800.
  EXPECT_EQ(outcome.texture->byteSize(), 180800u);
  EXPECT_FALSE(download->running());
  EXPECT_EQ(host->RequestCount(path), 1);
  // More frames after the first callback, to catch a second one.
  StepFor(50ms);
  EXPECT_EQ(outcome.calls, 1);
}

TEST_F(PictureLoaderTest, LocalFilesAreReadThroughTheirOwnPath) {
  const std::filesystem::path file = folder / "a cover.jpg";
  { std::ofstream(file, std::ios::binary) << contenthost::CoverPicture::Jpeg(64, 48, "5"); }
  Outcome outcome;
  // The file on disk has a space in its name, so the loader must decode %20 before opening it.
  const auto download = loader().Load("file://" + folder.path().string() + "/a%20cover.jpg", Record(outcome));
  StepUntil([&] { return outcome.calls > 0; });
  ASSERT_TRUE(outcome.texture) << outcome.error;
  EXPECT_EQ(outcome.texture->width(), 64);
  EXPECT_EQ(host->TotalRequests(), 0);
}

TEST_F(PictureLoaderTest, EveryKindOfBadPictureEndsWithOneErrorNamingTheAddressAndNoTexture) {
  // Each fault is tied to a path prefix of its own, so the loads can run side by side without
  // sharing one.
  host->SetFault("/covers/bad/404/*=status:404");
  host->SetFault("/covers/bad/html/*=body:notpicture");
  host->SetFault("/covers/bad/huge/*=body:hugepicture");
  host->SetFault("/covers/bad/half/*=body:truncated");
  host->SetFault("/covers/bad/drop/*=drop");
  { std::ofstream(folder / "notes.txt") << "just text"; }
  { std::ofstream(folder / "big.jpg", std::ios::binary) << std::string(PictureLoader::kMaxBodyBytes + 1, 'x'); }
  // The defaults on the last two members let the table below give just an address and a reason.
  struct Case {
    std::string address;
    std::string reason;
    Outcome outcome = {};
    std::shared_ptr<PictureDownload> download = {};
  };
  const std::string local = "file://" + folder.path().string();
  std::vector<Case> cases = {
      {Url("/covers/bad/404/1.jpg"), "HTTP status 404"},
      {Url("/covers/bad/html/2.jpg"), "not a picture"},
      {Url("/covers/bad/huge/3.jpg"), "30000 x 30000"},
      {Url("/covers/bad/half/4.jpg"), "truncated"},
      {Url("/covers/bad/drop/5.jpg"), ""},
      {Url("/big.jpg"), "larger than 8388608 bytes"},
      {local + "/missing.jpg", "cannot read"},
      {local + "/notes.txt", "not a picture"},
      {local + "/big.jpg", "larger than 8388608 bytes"},
      {"file://elsewhere/picture.jpg", "not a local file address"},
  };
  // Callbacks keep references to the outcomes inside the vector, so it must not grow or move from
  // here on. The loads all start before the first frame.
  for (Case& c : cases) c.download = loader().Load(c.address, Record(c.outcome));
  StepUntil([&] { return std::all_of(cases.begin(), cases.end(), [](const Case& c) { return c.outcome.calls > 0; }); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(c.outcome.calls, 1);
    EXPECT_FALSE(c.outcome.texture);
    // The message must begin with the address exactly as it was passed in, so a log line shows
    // which picture failed.
    EXPECT_TRUE(c.outcome.error.starts_with("Picture " + c.address + ": ")) << c.outcome.error;
    EXPECT_NE(c.outcome.error.find(c.reason), std::string::npos) << c.outcome.error;
  }
}

TEST_F(PictureLoaderTest, WithoutARendererNothingIsDownloaded) {
  // A null pointer takes away the uploader that the fixture installed.
  runtime.SetService<ui::TextureUploader>(nullptr);
  Outcome outcome;
  const auto download = loader().Load(Url("/covers/1.jpg"), Record(outcome));
  StepUntil([&] { return outcome.calls > 0; });
  EXPECT_FALSE(outcome.texture);
  EXPECT_EQ(outcome.error, "Picture " + Url("/covers/1.jpg") + ": no renderer to show it");
  // The loader looks for the uploader before it sends a request, so a picture that could not be
  // shown costs no traffic.
  EXPECT_EQ(host->TotalRequests(), 0);
}

TEST_F(PictureLoaderTest, StoppingAbortsTheTransferAndNothingArrivesAfterwards) {
  host->SetFault("/covers/slow/*=delay:300");
  Outcome slow;
  auto download = loader().Load(Url("/covers/slow/1.jpg"), Record(slow));
  // One frame between Load and Stop; the delay fault keeps the reply from coming before the stop.
  runtime.Step();
  download->Stop();
  EXPECT_FALSE(download->running());
  StepFor(600ms);
  EXPECT_EQ(slow.calls, 0);
  // The client has let go of the transfer itself; it is not merely that the callback was ignored.
  EXPECT_EQ(runtime.Service<net::HttpClient>()->pendingCount(), 0u);

  // Letting go of a download stops it too.
  Outcome dropped;
  // The returned pointer is discarded, so the download is destroyed at the end of this statement.
  loader().Load(Url("/covers/slow/2.jpg"), Record(dropped));
  StepFor(600ms);
  EXPECT_EQ(dropped.calls, 0);
}

// One worker, kept busy until the test lets it go, so a decode can be caught before it starts.
class PictureLoaderOneWorkerTest : public PictureLoaderTest {
 protected:
  PictureLoaderOneWorkerTest() : PictureLoaderTest(1) {}

  void BlockTheWorker() {
    pool().Post([this] {
      std::unique_lock lock(mutex);
      // The predicate covers both a spurious wake-up and a release that came before the wait
      // began.
      released.wait(lock, [this] { return free; });
      return engine::WorkerPool::Completion();
    });
  }
  void ReleaseTheWorker() {
    {
      // The flag changes under the lock, so the worker cannot miss the notification between
      // testing the flag and going to sleep.
      std::lock_guard lock(mutex);
      free = true;
    }
    released.notify_all();
  }

  // These members are destroyed before the pool in the base class, so a test that blocks the
  // worker must release it before it ends.
  std::mutex mutex;
  std::condition_variable released;
  bool free = false;
};

TEST_F(PictureLoaderOneWorkerTest, StoppingCancelsADecodeNotStartedAndDropsTheResultOfOneThatEnded) {
  const std::filesystem::path file = folder / "c.jpg";
  { std::ofstream(file, std::ios::binary) << contenthost::CoverPicture::Jpeg(64, 48, "9"); }
  const std::string address = "file://" + file.string();

  BlockTheWorker();
  Outcome waiting;
  auto queued = loader().Load(address, Record(waiting));
  // The blocking task and the decode. A local file goes to the pool within Load, without waiting
  // for a frame.
  EXPECT_EQ(pool().pendingCount(), 2u);
  queued->Stop();
  EXPECT_EQ(pool().pendingCount(), 1u);  // the decode is gone from the pool's queue
  ReleaseTheWorker();

  // A decode that has ended, its result waiting for the frame loop.
  Outcome finished;
  auto done = loader().Load(address, Record(finished));
  while (runtime.mainThread().Pending() == 0) runtime.mainThread().WaitForPost(10ms);
  // The result already sits in the queue, where the pool cannot take it back, so it has to find
  // the download stopped when its frame comes.
  done->Stop();
  // Runs the queue, so that a result from either download would reach its outcome before the
  // checks.
  StepFor(100ms);
  EXPECT_EQ(waiting.calls, 0);
  EXPECT_EQ(finished.calls, 0);
  EXPECT_EQ(pool().pendingCount(), 0u);
}

}  // namespace
}  // namespace vitrina::media
