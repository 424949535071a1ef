#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ThreadName.h"
#include "platform/engine/UiThread.h"
#include "platform/engine/WorkerPool.h"
#include "platform/net/HttpClient.h"

namespace vitrina::engine {
namespace {

// The names of the process's threads, as the system lists them.
std::multiset<std::string> ThreadNames() {
  std::multiset<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name)) names.insert(name);
  }
  return names;
}

// Each thread of ours names itself as it starts: the workers by their number, the network thread
// as the one it is. A name longer than the system keeps is cut, not refused.
TEST(ThreadsTest, TheAppsThreadsCarryTheirNames) {
  MainThreadQueue queue;
  auto pool = std::make_unique<WorkerPool>(queue, 3);
  auto client = std::make_unique<net::HttpClient>(queue);
  const std::multiset<std::string> expected = {"vitrina-net", "vitrina-work-0", "vitrina-work-1", "vitrina-work-2"};
  const auto named = [&] {
    const std::multiset<std::string> names = ThreadNames();
    for (const std::string& name : expected) {
      if (names.count(name) != 1) return false;
    }
    return true;
  };
  // The threads name themselves once they run: the wait ends as soon as the system lists them.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!named() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(named()) << ::testing::PrintToString(ThreadNames());

  std::string seen;
  std::thread([&] {
    ThreadName::Set("vitrina-a-very-long-name");
    seen = ThreadName::Get();
  }).join();
  EXPECT_EQ(seen, "vitrina-a-very-");
}

// Off the live runtime's thread, a "UI thread only" entry point ends the process in the builds
// that check; on it, or with no runtime, it goes on.
TEST(ThreadsDeathTest, AUiThreadEntryPointCalledFromAnotherThreadEndsTheProcessNamingIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds do not check the UI thread";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::thread([] { UiThread::Check("no runtime yet"); }).join();
  Runtime runtime;
  UiThread::Check("on the UI thread");
  EXPECT_DEATH(std::thread([] { UiThread::Check("Screen::Load"); }).join(), "Screen::Load: called off the UI thread");
#endif
}

}  // namespace
}  // namespace vitrina::engine
