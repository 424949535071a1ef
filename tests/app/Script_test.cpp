/*
 * Runs the whole app in-process with a script and checks the status it returns, the errors it logs
 * and the dump it writes.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "VitrinaApp.h"
#include "platform/engine/Log.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

// `vitrina --headless --script FILE` on the real clock, with no content host set: the start-up
// refresh fails at once, and the script goes on.
TEST(ScriptOptionTest, TheAppRunsTheScriptAndEndsWithItsStatus) {
  struct Case {
    const char* what;
    std::string script;
    int status;
    const char* errorLine;
  };
  testing::TempDir dir;
  const std::string dump = (dir / "state.json").string();
  // Blank lines count in the reported number: "swim" is the third line of the second script, after
  // "wait 1" and an empty one.
  const std::vector<Case> cases = {
      {"to its end", "wait-until-refreshed\nwait 2\ndump " + dump + "\n", 0, nullptr},
      {"a bad line", "wait 1\n\nswim\nquit\n", 3, "script line 3: unknown command \"swim\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = (dir / "script.txt").string();
    testing::WriteFile(script, c.script);
    // A fresh capture for each case, so an error cannot be credited to the wrong script.
    engine::LogCapture log;
    EXPECT_EQ(RunVitrina({"--headless", "--data-dir", (dir / "data").string(), "--script", script, "--frames", "600"}), c.status);
    if (c.errorLine != nullptr) {
      EXPECT_TRUE(log.Contains(c.errorLine, engine::LogLevel::Error));
    }
  }
  const boost::json::object state = boost::json::parse(testing::ReadFile(dump)).as_object();
  EXPECT_GE(state.at("frame").as_int64(), 3);
  EXPECT_TRUE(state.at("elements").is_array());

  engine::LogCapture log;
  // A script that cannot be read ends with 1 and a bad line in one with 3, so a caller can tell
  // them apart.
  EXPECT_EQ(RunVitrina({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "none.txt").string()}), 1);
  EXPECT_TRUE(log.Contains("none.txt cannot be read", engine::LogLevel::Error));
}

}  // namespace
}  // namespace vitrina
