/*
 * Checks a loader that downloads pictures by address, caches them and counts their uses, driven
 * through ImageURL widgets and a local host. SetImage first releases the widget's old address,
 * then requests the new one. LoadSprite adds a use and downloads only when the picture is neither
 * cached nor already requested; on arrival, OnSpriteLoaded lets waiting widgets show it.
 * UnloadSprite drops a use, and once ten pictures are cached, losing a last use frees every unused
 * one. Replies arrive while frames are stepped, so the tests step them by hand.
 */
#include "images/SpriteLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content-host/ContentHost.h"
#include "images/ImageManager.h"
#include "images/ImageURL.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Picture.h"
#include "support/HeadlessUploader.h"

namespace vitrina {
namespace {

using namespace std::chrono_literals;

// The content host on loopback (declared first, so it outlives the client), a headless renderer's
// uploader, and a screen with the image registry, its two loaders and eight picture widgets, each
// with an ImageURL.
class SpriteLoaderTest : public ::testing::Test {
 public:  // the cases of a table act on the fixture
  SpriteLoaderTest() {
    contenthost::HostSettings settings;
    settings.apiKey = "key";
    settings.apiSecret = "secret";
    host = std::make_unique<contenthost::ContentHost>(settings);
    host->Start();
    net::ClientLimits limits;
    limits.connectTimeout = 5s;
    runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread(), limits));
    gpu.Attach(runtime);
    runtime.screen().Load([this](engine::Screen& s) {  // again at every reload
      // A reload replaces the whole screen, so pointers to the former widgets must be dropped
      // before the new ones are collected.
      pictures.clear();
      images.clear();
      engine::Element& root = s.CreateRoot("Images");
      ImageManager& registry = root.AddComponent<ImageManager>();
      icons = &root.AddComponent<SpriteLoader>();
      registry.iconLoader = icons;
      registry.imageLoader = &root.AddComponent<SpriteLoader>();
      for (int i = 0; i < 8; ++i) {
        engine::Element& cell = root.CreateChild("Cell " + std::to_string(i));
        pictures.push_back(&cell.AddComponent<ui::Picture>());
        images.push_back(&cell.AddComponent<ImageURL>());
      }
    });
  }

  // The address of cover `n`; the host counts requests by its path.
  std::string Address(int n) const { return host->address() + Path(n); }
  static std::string Path(int n) { return "/covers/grey/40x24/" + std::to_string(n) + ".jpg"; }

  // The true sends the request to iconLoader, the loader that Settle, Cached and Uses look at.
  void Bind(int widget, int cover) { images[static_cast<std::size_t>(widget)]->SetImage(Address(cover), true); }
  // Whether the widget shows a picture; its address and shown fields must tell the same.
  bool Shows(int widget) const {
    const ui::Picture& picture = *pictures[static_cast<std::size_t>(widget)];
    EXPECT_EQ(picture.address(), images[static_cast<std::size_t>(widget)]->filePath()) << "widget " << widget;
    EXPECT_EQ(picture.pictureShown(), picture.texture() != nullptr) << "widget " << widget;
    return picture.texture() != nullptr;
  }

  // Steps frames until no download is in flight.
  void Settle() {
    // The deadline turns a download that never ends into a test failure instead of a hang.
    // WaitForPost sleeps until work arrives or 20 ms pass, and Step then processes it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (icons->HasPendingRequests()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "downloads still pending";
        return;
      }
      runtime.mainThread().WaitForPost(20ms);
      runtime.Step();
    }
  }
  // Loads `count` covers into the cache from `first` on, through the loader, each kept in use.
  void Preload(int first, int count) {
    // These uses belong to no widget, so they last until the test calls UnloadSprite itself.
    for (int n = first; n < first + count; ++n) icons->LoadSprite(Address(n));
    Settle();
  }

  std::set<int> Cached() const {
    std::set<int> covers;
    // Only covers 0 to 99 are looked for. Those not cached all insert -1, which is removed
    // afterwards.
    for (int n = 0; n < 100; ++n) covers.insert(icons->cachedSprites().contains(Address(n)) ? n : -1);
    covers.erase(-1);
    return covers;
  }
  // A missing entry reads as 0, so a released cover and one never requested look the same here.
  int Uses(int cover) const {
    const auto it = icons->usedSprites().find(Address(cover));
    return it == icons->usedSprites().end() ? 0 : it->second;
  }

  // A fatal assertion returns from its function, which GoogleTest does not support in a
  // constructor, so the renderer is checked here.
  void SetUp() override { ASSERT_TRUE(gpu.ok()) << gpu.error(); }

  std::unique_ptr<contenthost::ContentHost> host;
  // Members are destroyed in reverse order, so the renderer outlives the runtime and the textures
  // its screen holds.
  testing::HeadlessUploader gpu;
  engine::Runtime runtime;
  SpriteLoader* icons = nullptr;
  std::vector<ui::Picture*> pictures;
  std::vector<ImageURL*> images;
};

TEST_F(SpriteLoaderTest, UseCountsSharedDownloadsAndCleanUpFollowTheirRules) {
  struct Case {
    std::string name;
    std::function<void(SpriteLoaderTest&)> act;
    std::set<int> cached;
    // uses and downloads are checked just for the covers listed, while cached and showing must
    // match in full.
    std::map<int, int> uses;       // cover -> use count (absent: 0)
    std::map<int, int> downloads;  // cover -> requests the host received
    std::vector<int> showing;      // widgets that show a picture
  };
  const std::vector<Case> cases = {
      {"two widgets bound to one address share one download and both show it",
       [](SpriteLoaderTest& t) {
         t.Bind(0, 1);
         t.Bind(1, 1);
         t.Settle();
       },
       {1}, {{1, 2}}, {{1, 1}}, {0, 1}},
      {"a cached unused address is announced inside LoadSprite, with no download",
       [](SpriteLoaderTest& t) {
         t.Bind(0, 1);
         t.Settle();
         t.images[0]->SetImage("", true);
         ASSERT_EQ(t.Uses(1), 0);
         t.Bind(1, 1);  // no frame stepped: shown at once
         EXPECT_TRUE(t.Shows(1));
         EXPECT_FALSE(t.images[1]->waiting());
       },
       {1}, {{1, 1}}, {{1, 1}}, {1}},
      {"ten cached with two unused: releasing the last use of a third frees those three",
       [](SpriteLoaderTest& t) {
         // Eight covers less two released, plus two more, makes ten cached with eight in use.
         // Releasing cover 3 then meets the threshold and frees 1, 2 and 3 together, leaving
         // seven.
         t.Preload(1, 8);
         t.icons->UnloadSprite(t.Address(1));  // below the threshold: kept
         t.icons->UnloadSprite(t.Address(2));
         t.Preload(9, 2);
         ASSERT_EQ(t.Cached().size(), 10u);
         t.icons->UnloadSprite(t.Address(3));
       },
       {4, 5, 6, 7, 8, 9, 10}, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}, {{1, 1}, {3, 1}}, {}},
      {"below the threshold an unused picture stays cached",
       [](SpriteLoaderTest& t) {
         t.Preload(1, 9);
         t.icons->UnloadSprite(t.Address(1));
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9}, {{1, 0}, {2, 1}}, {{1, 1}}, {}},
      {"rebinding a widget to its own address at the threshold frees and fetches it again",
       [](SpriteLoaderTest& t) {
         // Nine covers and the widget's own make ten. Since the release comes before the new
         // request, cover 10 loses its last use at the threshold, is freed, and has to be
         // downloaded a second time.
         t.Preload(1, 9);
         t.Bind(0, 10);
         t.Settle();
         t.images[0]->SetImage(t.images[0]->filePath(), true);  // its own address, as it holds it
         EXPECT_FALSE(t.Shows(0));
         t.Settle();
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {{10, 1}}, {{10, 2}}, {0}},
      {"binding to an empty address blanks the widget and the next binding releases nothing twice",
       [](SpriteLoaderTest& t) {
         t.Bind(0, 1);
         t.Bind(1, 1);
         t.Settle();
         t.images[0]->SetImage("", true);
         EXPECT_FALSE(t.Shows(0));
         EXPECT_EQ(t.images[0]->filePath(), "");
         // Cover 1 was already released for this widget. A second release here would take away
         // widget 1's use and leave the count at 0 instead of 1.
         t.Bind(0, 2);
         t.Settle();
       },
       {1, 2}, {{1, 1}, {2, 1}}, {{1, 1}, {2, 1}}, {0, 1}},
      {"a widget rebound before its picture came shows only the new one",
       [](SpriteLoaderTest& t) {
         // The second binding drops cover 1's last use and stops its download, and widget 1 then
         // requests it afresh. The download count of cover 1 is left out of the expectations, as
         // the stopped request may or may not have reached the host.
         t.Bind(0, 1);
         t.Bind(0, 2);
         t.Bind(1, 1);
         t.Settle();
         EXPECT_EQ(t.pictures[0]->texture(), t.icons->cachedSprites().at(t.Address(2)));
       },
       {1, 2}, {{1, 1}, {2, 1}}, {{2, 1}}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh screen and host counts for each case.
    runtime.screen().Reload();
    runtime.Step();
    // Counts restart after the reload, so a case sees only its own requests.
    host->ResetCounts();
    engine::LogCapture log;
    c.act(*this);
    EXPECT_EQ(Cached(), c.cached);
    for (const auto& [cover, count] : c.uses) EXPECT_EQ(Uses(cover), count) << "uses of " << cover;
    for (const auto& [cover, count] : c.downloads) EXPECT_EQ(host->RequestCount(Path(cover)), count) << "downloads of " << cover;
    std::vector<int> showing;
    for (int w = 0; w < 8; ++w) {
      if (Shows(w)) showing.push_back(w);
    }
    EXPECT_EQ(showing, c.showing);
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Error)) << log.Texts().front();
  }
}

TEST_F(SpriteLoaderTest, ReleasingTheLastUseWhileDownloadingStopsItAndALaterRequestStartsAnew) {
  // The delay keeps the first request in flight while it is released; times:1 leaves the later
  // request undelayed.
  host->SetFault(Path(1) + "=delay:300,times:1");
  Bind(0, 1);
  runtime.Step();
  ASSERT_TRUE(icons->HasPendingRequests());
  images[0]->SetImage("", true);
  EXPECT_FALSE(icons->HasPendingRequests());
  EXPECT_EQ(Uses(1), 0);
  // Nothing is cached or shown when the stopped reply would have come.
  const auto end = std::chrono::steady_clock::now() + 500ms;
  // Stepping for 500 ms outlasts the 300 ms delay, so a reply that was not stopped would show up
  // in the cache.
  while (std::chrono::steady_clock::now() < end) {
    runtime.mainThread().WaitForPost(10ms);
    runtime.Step();
  }
  EXPECT_TRUE(Cached().empty());

  Bind(1, 1);
  ASSERT_TRUE(icons->HasPendingRequests());
  Settle();
  EXPECT_TRUE(Shows(1));
}

TEST_F(SpriteLoaderTest, AFailedAddressStaysBlankUntilEveryWidgetLetGoThenDownloadsAgain) {
  host->SetFault(Path(1) + "=status:500,times:1");
  engine::LogCapture log;
  Bind(0, 1);
  Bind(1, 1);
  Settle();
  EXPECT_EQ(log.Count("Picture " + Address(1) + ": HTTP status 500"), 1);
  EXPECT_FALSE(Shows(0));
  // A failure is not announced to the widgets: they go on waiting and keep their uses, and that
  // held count is what prevents a new download.
  EXPECT_TRUE(images[0]->waiting());
  EXPECT_EQ(Uses(1), 2);

  Bind(2, 1);  // only counts one more use
  EXPECT_FALSE(icons->HasPendingRequests());
  EXPECT_EQ(Uses(1), 3);
  for (int w : {0, 1}) images[static_cast<std::size_t>(w)]->SetImage("", true);
  // Widget 2 still holds a use after the other two let go, so the address stays failed and the
  // host has seen one request.
  EXPECT_EQ(host->RequestCount(Path(1)), 1);

  images[2]->SetImage("", true);  // the last use: the next request downloads again
  Bind(3, 1);
  Settle();
  EXPECT_TRUE(Shows(3));
  EXPECT_EQ(host->RequestCount(Path(1)), 2);
}

TEST_F(SpriteLoaderTest, ADestroyedImageStopsListeningButKeepsItsUseAndADestroyedLoaderStopsItsDownloads) {
  Bind(0, 1);
  // Destroying the widget removes its listener but does not call UnloadSprite, so the finished
  // picture stays cached with one use.
  runtime.screen().Destroy(images[0]->element());
  runtime.Step();
  EXPECT_EQ(icons->OnSpriteLoaded.Count(), 0u);
  Settle();
  EXPECT_EQ(Cached(), std::set<int>{1});
  EXPECT_EQ(Uses(1), 1);

  host->SetFault(Path(2) + "=delay:3000");
  Bind(1, 2);
  // The client's own count is read because the loader is about to be destroyed and could not be
  // asked afterwards.
  ASSERT_EQ(runtime.Service<net::HttpClient>()->pendingCount(), 1u);
  runtime.screen().Destroy(icons->element());
  // The aborted transfer ends well before its delayed reply would have come.
  const auto deadline = std::chrono::steady_clock::now() + 2000ms;
  while (runtime.Service<net::HttpClient>()->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    runtime.mainThread().WaitForPost(10ms);
    runtime.Step();
  }
  EXPECT_EQ(runtime.Service<net::HttpClient>()->pendingCount(), 0u);
}

}  // namespace
}  // namespace vitrina
