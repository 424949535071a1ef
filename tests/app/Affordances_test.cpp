#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppScreensFixture.h"

namespace vitrina {
namespace {

using testing::Dump;

// Three white-listed categories of 12, 6 and 9 videos; the built-in live table's groups hold 5, 5,
// 9, 3, 8 and 5 channels.
class AffordancesTest : public testing::AppScreensTest {
 protected:
  AffordancesTest() {
    StartContentHost(testing::MakeCatalogue(
        {{"59281", "Noticias", 12}, {"59251", "Deportes", 6}, {"59227", "Cine", 9}},
        [](const std::string& id) { return std::vector<std::string>{"/v/" + id + "/low.mp4", "/v/" + id + "/mid.mp4", "/v/" + id + ".mp4"}; },
        [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }));
  }
};

TEST_F(AffordancesTest, TheCarouselsShowTheirFrontCardsPlaceCountedFromOne) {
  // A drag to the right past a quarter of the screen's width brings the next card, to the left
  // the one before; the sequence wraps around.
  const std::string forward = "drag 150 1100 850 1100 12\nwait 40\n";
  const std::string backward = "drag 850 1100 150 1100 12\nwait 40\n";
  const std::string script = "wait-until-refreshed\nwait 20\ntap-name ViewSwitch\nwait 40\ndump " + DumpPath("first.json") + "\n" +
                             forward + forward + "dump " + DumpPath("third.json") + "\n" + backward + backward + backward +
                             "dump " + DumpPath("last.json") + "\n" + "tap-name DrawerButton\nwait 40\ntap-text \"TV\"\nwait 40\ntap-name \"Group 2\"\nwait 40\n" +
                             forward + "dump " + DumpPath("live.json") + "\n";
  ASSERT_EQ(Run(script), 0);
  EXPECT_EQ(Dump(dir / "first.json").Text("CarouselPosition"), "1 / 9");
  EXPECT_TRUE(Dump(dir / "first.json").Visible("CarouselPosition"));
  EXPECT_EQ(Dump(dir / "third.json").Text("CarouselPosition"), "3 / 9");
  EXPECT_EQ(Dump(dir / "last.json").Text("CarouselPosition"), "9 / 9");
  const Dump live(dir / "live.json");
  std::vector<std::string> shown;
  for (const boost::json::object& e : live.all()) {
    const std::string path(e.at("path").as_string());
    if (path.find("/LivePanel/") != std::string::npos && path.ends_with("/CarouselPosition") && e.at("visible").as_bool()) {
      shown.emplace_back(e.at("text").as_string());
    }
  }
  EXPECT_EQ(shown, std::vector<std::string>{"2 / 9"}) << "the live carousel, on the third group's nine channels";
}

}  // namespace
}  // namespace vitrina
