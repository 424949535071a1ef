#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/store/SQLManager.h"
#include "content-host/ContentApi.h"
#include "content-host/ContentHost.h"
#include "content-host/HostSettings.h"
#include "host-common/Fault.h"
#include "platform/os/DataFolderLock.h"
#include "platform/store/Database.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

contenthost::Catalogue TwoCategories() {
  contenthost::Catalogue catalogue;
  for (const auto& [id, label] : {std::pair{"59281", "Noticias"}, std::pair{"59251", "Deportes"}}) {
    contenthost::CatalogueCategory category;
    category.id = id;
    category.label = label;
    category.order = id;
    category.updated = "2024-03-01 12:00:00";
    catalogue.PutCategory(category);
    for (int i = 0; i < 3; ++i) {
      contenthost::CatalogueItem item;
      item.id = std::string(id) + std::to_string(i);
      item.label = "Vídeo " + item.id;
      item.versions = {"/v0", "/v1", "/v2"};
      item.covers = {"/grey/800x452/" + item.id + ".jpg"};
      catalogue.AddItem(id, item);
    }
  }
  return catalogue;
}

// The app's executable on a data folder synced from a local content host, started again while
// the host holds one content list back for good, so that its refresh waits, inside its
// transaction, on a stalled transfer when the signal comes.
class StopSignalsTest : public ::testing::Test {
 protected:
  StopSignalsTest() : host(Keys()) {
    host.SetCatalogue(TwoCategories());
    host.Start();
    testing::WriteFile(dir / "settings.json", R"({"content_host": ")" + host.address() +
                                                  R"(", "content_api_key": "key_abcde", "content_api_secret": ")" +
                                                  kSecret + R"("})");
    ::chmod((dir / "settings.json").c_str(), 0600);
    testing::WriteFile(dir / "wait.script", "wait-until-refreshed\nwait 600\n");
  }

  static contenthost::HostSettings Keys() {
    contenthost::HostSettings keys;
    keys.apiKey = "key_abcde";
    keys.apiSecret = kSecret;
    return keys;
  }

  // Starts the executable with `args` after the data folder; its standard error goes to a file.
  pid_t Start(std::vector<std::string> args, bool ignoreInterrupt = false) {
    const std::string program = std::string(VITRINA_BINARY_DIR) + "/app/vitrina";
    args.insert(args.begin(), {program, "--data-dir", dir.path().string()});
    const std::string log = (dir / "stderr.log").string();
    const pid_t child = fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(null, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      // What a non-interactive shell does for a background job; otherwise the default, whatever
      // the test itself was started with.
      signal(SIGINT, ignoreInterrupt ? SIG_IGN : SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      signal(SIGHUP, SIG_DFL);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    return child;
  }

  // Waits for the child's end (at most `limit`); its exit status, or -1 when it did not exit by
  // itself (killed by a signal, or still running: then it is killed).
  int Wait(pid_t child, std::chrono::milliseconds limit = 60s) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "still running after " << limit.count() << " ms";
        return -1;
      }
      std::this_thread::sleep_for(2ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A start whose refresh holds back one content list, waited for until that request has come;
  // the other list brings a new video, which only a commit would keep.
  pid_t StartStalled(const std::vector<std::string>& args, bool ignoreInterrupt = false) {
    host.EditCatalogue([](contenthost::Catalogue& c) {
      contenthost::CatalogueItem item = *c.FindItem("592810");
      item.id = "7777";
      c.AddItem("59281", item);
      c.BumpCategoryDate("59281");
      c.BumpCategoryDate("59251");
    });
    host.SetFault(contenthost::ContentApi::kContentPath, "59251", hostcommon::Fault::Parse("stall"));
    host.ResetCounts();
    const pid_t child = Start(args, ignoreInterrupt);
    const auto deadline = Clock::now() + 60s;
    while (host.RequestCount(contenthost::ContentApi::kContentPath, "59251") == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_GT(host.RequestCount(contenthost::ContentApi::kContentPath, "59251"), 0) << "the refresh never asked";
    return child;
  }

  std::string StoredVideos() {
    store::Database catalogue(dir / SQLManager::kFileName);
    return catalogue.ExecuteScalar<std::string>("SELECT group_concat(\"Id\") FROM (SELECT \"Id\" FROM \"Video\" ORDER BY 1)")
        .value_or("");
  }

  std::string Log() { return testing::ReadFile(dir / "stderr.log"); }

  contenthost::ContentHost host;
  testing::TempDir dir;
};

// Every kind of run ends at the signal with 128 + its number, its refresh rolled back, its stores
// closed (no in-use marker) and its lock given back; SDL's handlers do not turn the signal into a
// closed window's status 0.
TEST_F(StopSignalsTest, EachStopSignalEndsEveryKindOfRunCleanlyWithItsOwnStatus) {
  ASSERT_EQ(Wait(Start({"--headless", "--until-refreshed"})), 0) << Log();
  const std::string before = StoredVideos();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int signal;
    int status;
  };
  const std::vector<Case> cases = {
      {"sync-only", {"--headless", "--until-refreshed"}, SIGINT, 130},
      {"drawing", {"--headless"}, SIGTERM, 143},
      {"script", {"--headless", "--script", (dir / "wait.script").string()}, SIGHUP, 129},
      {"drawing", {"--headless"}, SIGINT, 130},
      {"sync-only", {"--headless", "--until-refreshed"}, SIGTERM, 143},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " run, signal " + sigabbrev_np(c.signal));
    const pid_t child = StartStalled(c.args);
    const auto sent = Clock::now();
    kill(child, c.signal);
    EXPECT_EQ(Wait(child), c.status) << Log();
    std::cout << c.name << " run, SIG" << sigabbrev_np(c.signal) << ": ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count()
              << " ms after the signal\n";
    EXPECT_NE(Log().find(std::string("stopped by ") + sigabbrev_np(c.signal)), std::string::npos) << Log();
    EXPECT_FALSE(std::filesystem::exists(dir / SQLManager::kInUseMarker));
    std::string error;
    EXPECT_NE(os::DataFolderLock::Acquire(dir.path(), error), nullptr) << error;
    EXPECT_EQ(StoredVideos(), before);
  }
}

// A background job of a non-interactive shell starts with SIGINT ignored, and it stays ignored:
// only the SIGTERM that follows ends the run.
TEST_F(StopSignalsTest, AnInterruptTheParentLeftIgnoredStaysIgnored) {
  const pid_t child = StartStalled({"--headless", "--until-refreshed"}, true);
  kill(child, SIGINT);
  kill(child, SIGTERM);
  EXPECT_EQ(Wait(child), 143) << Log();
  EXPECT_EQ(Log().find("stopped by INT"), std::string::npos);
}

// Two signals pending at once: the second comes while the first's orderly end has not been
// reached, and ends the process there with the first one's status (two threads may take the two
// at once, so either may be the first). The next start finds the
// catalogue as it was before the interrupted refresh.
TEST_F(StopSignalsTest, ASecondSignalWhileStoppingEndsTheProcessAtOnceWithTheSameStatus) {
  ASSERT_EQ(Wait(Start({"--headless", "--until-refreshed"})), 0);
  const std::string before = StoredVideos();
  const pid_t child = StartStalled({"--headless", "--until-refreshed"});
  // Held stopped, it takes both signals at once when it goes on.
  kill(child, SIGSTOP);
  kill(child, SIGINT);
  kill(child, SIGTERM);
  kill(child, SIGCONT);
  const int status = Wait(child);
  EXPECT_TRUE(status == 130 || status == 143) << status << "\n" << Log();
  EXPECT_EQ(Log().find("stopped by"), std::string::npos) << "the orderly end was not reached";
  EXPECT_EQ(StoredVideos(), before);
}

}  // namespace
}  // namespace vitrina
