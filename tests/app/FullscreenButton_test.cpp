/*
 * Plays one script that opens the first list cell of a small catalogue and dumps the screen at
 * five points, then checks the dumps in a second pass. The two passes are tied by index: step i
 * writes "step" + i + ".json", and entry i of the expected flags says what that dump must hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppScreensFixture.h"
#include "support/MediaHost.h"

namespace vitrina {
namespace {

using testing::Dump;

class FullscreenButtonTest : public testing::AppScreensTest {
 protected:
  FullscreenButtonTest() {
    StartContentHost(testing::MakeCatalogue(
                         {{"59281", "Noticias", 2}},
                         [](const std::string&) { return std::vector<std::string>(3, "/media/video.mp4"); },
                         [](const std::string& id) { return "/grey/800x452/" + id + ".jpg"; }),
                     testing::MediaHostSettings());
  }
};

// The button's picture follows the player's "fullscreen" flag, whichever way it was changed: the
// button itself both ways, and the back key, which leaves full screen before it leaves the player.
TEST_F(FullscreenButtonTest, ItShowsTheLeavePictureInFullScreenAndTheEnterPictureOutOfIt) {
  // The empty first step adds no action, so step0.json records the player as it opened. The three
  // taps then give on, off, on, which leaves full screen on for the back key to end.
  const std::vector<std::string> steps = {"", "tap-name FullscreenButton", "tap-name FullscreenButton",
                                          "tap-name FullscreenButton", "back"};
  std::string script = "wait-until-refreshed\nwait 30\ntap-name \"Cell 0\"\nwait 60\n";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].empty()) script += steps[i] + "\nwait 30\n";
    script += "dump " + DumpPath("step" + std::to_string(i) + ".json") + "\n";
  }
  ASSERT_EQ(AppScreensTest::Run(script, 4000), 0);

  const std::vector<bool> fullscreen = {false, true, false, true, false};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Dump dump(dir / ("step" + std::to_string(i) + ".json"));
    const std::string shown = fullscreen[i] ? "icon:leave-fullscreen" : "icon:enter-fullscreen";
    // The flag and the picture are checked from the same dump, so a picture lagging behind the
    // flag fails at that step.
    EXPECT_EQ(dump.Param("PlayerArea", "fullscreen"), fullscreen[i] ? 1 : 0) << i;
    const boost::json::object& button = dump.One("FullscreenButton");
    EXPECT_TRUE(button.at("visible").as_bool()) << i;
    EXPECT_EQ(std::string(button.at("picture").as_string()), shown) << i;
    EXPECT_TRUE(button.at("picture_shown").as_bool()) << i;
  }
}

}  // namespace
}  // namespace vitrina
