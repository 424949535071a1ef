/*
 * Checks the table of live channels first by itself, as parsed text, and then inside a main menu
 * that reads it from a file. A generated table goes to the parser directly in the first tests,
 * while the panel tests write it to disk and name that file in the settings before the panel is
 * added. From there a readable table puts a TV entry at the end of the menu bar, the entry opens a
 * group selector, and a chosen group fills the carousel. The fixture's Build must run first in
 * each panel test, because the panel pointer is null until then.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "browse/MainMenuFixture.h"
#include "live/ChannelTable.h"
#include "live/VideoStreamingManager.h"
#include "platform/engine/Log.h"
#include "util/AppSettings.h"

namespace vitrina {
namespace {

// A table of the shipped shape, channel c of group g named "G<g> C<c>"; `sizes` may differ.
std::string Table(const std::vector<int>& sizes) {
  // Each separator goes before an element and is left out for the first one, so the text stays
  // valid JSON for any sizes: {2, 0} gives a group of two channels followed by an empty array.
  std::string text = "{\"groups\": [";
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    text += g > 0 ? ", [" : "[";
    for (int c = 0; c < sizes[g]; ++c) {
      const std::string n = std::to_string(g) + "-" + std::to_string(c);
      text += (c > 0 ? ", " : "") + std::string("{\"name\": \"G") + std::to_string(g) + " C" + std::to_string(c) +
              "\", \"url\": \"http://tv/Token/t/" + n + "/" + n + ".m3u8?service_id=1&credits=1&source=" + n +
              "\", \"image\": \"http://tv/" + n + ".jpg\"}";
    }
    text += "]";
  }
  return text + "]}";
}

// The one shape the parser accepts: six groups in this order, 35 channels in total. The failing
// cases below depart from it by a single group or a single count.
const std::vector<int> kSizes = {5, 5, 9, 3, 8, 5};

TEST(ChannelTableTest, TheShippedTableAndAWellFormedOneReadAsSixGroupsOfLiveChannels) {
  for (const ChannelTable::Result& table : {ChannelTable::BuiltIn(), ChannelTable::Parse(Table(kSizes), "t.json")}) {
    // Stops the test here when parsing failed, since the loop below dereferences the groups.
    ASSERT_TRUE(table.groups) << table.error;
    std::vector<int> sizes;
    for (const auto& group : *table.groups) {
      sizes.push_back(static_cast<int>(group.size()));
      for (const Video& channel : group) {
        // Live channels carry the id -1 rather than one of their own; the panel test expects the
        // same value on the video a card holds.
        EXPECT_EQ(channel.Id, -1);
        EXPECT_NE(channel.VideoUrl.find(".m3u8"), std::string::npos) << channel.VideoUrl;
        EXPECT_FALSE(channel.Title.empty());
        EXPECT_FALSE(channel.ImageUrl.empty());
      }
    }
    EXPECT_EQ(sizes, kSizes);
  }
  const ChannelTable::Result table = ChannelTable::Parse(Table(kSizes), "t.json");
  // Unequal indices show that groups and channels keep the order of the text: swapped, they would
  // give "G2 C3". This is also the last channel of the group of three.
  EXPECT_EQ((*table.groups)[3][2].Title, "G3 C2");
  EXPECT_EQ((*table.groups)[3][2].ImageUrl, "http://tv/3-2.jpg");
}

TEST(ChannelTableTest, ATableOfAnotherShapeIsOneErrorNamingTheFileAndWhatIsWrong) {
  std::string missingImage = Table(kSizes);
  // find returns the first match, so channel 0 of group 0 loses its image, which is the place the
  // expected message names. The 7 characters are the word with its two quotes, and the text
  // remains valid JSON, so the failure is about the key and not the syntax.
  missingImage.replace(missingImage.find("\"image\""), 7, "\"imagen\"");
  // Each message is matched as a part of the error. The last case has a number where a channel
  // belongs, yet the size of the group is what gets reported, so a wrong count takes precedence
  // over a wrong element.
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"{\"groups\": [", "not valid JSON"},
      {"[]", "no \"groups\" array"},
      {Table({5, 5, 9, 3, 8}), "5 groups instead of 6"},
      {Table({5, 5, 9, 4, 8, 5}), "group 3 has 4 channels instead of 3"},
      {missingImage, "channel 0 of group 0 has no \"image\" text"},
      {"{\"groups\": [[1], [], [], [], [], []]}", "group 0 has 1 channels instead of 5"},
  };
  for (const auto& c : cases) {
    const ChannelTable::Result table = ChannelTable::Parse(c.text, "/etc/tv.json");
    EXPECT_FALSE(table.groups) << c.says;
    EXPECT_NE(table.error.find("/etc/tv.json"), std::string::npos) << table.error;
    EXPECT_NE(table.error.find(c.says), std::string::npos) << table.error;
  }
  // A file that cannot be opened is reported the same way as bad text: no groups, and an error
  // that starts from the path.
  const ChannelTable::Result absent = ChannelTable::Load("/nonexistent/tv.json");
  EXPECT_FALSE(absent.groups);
  EXPECT_NE(absent.error.find("/nonexistent/tv.json cannot be read"), std::string::npos) << absent.error;
}

// The main menu with the live panel: a group selector and a panel with its own six-card carousel,
// reading its table from the file that the setting names.
class LivePanelTest : public testing::MainMenuFixture {
 protected:
  void Build(const std::string& table) {
    const std::filesystem::path file = dir.path() / "channels.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the panel can read it.
    std::ofstream(file) << table;
    auto settings = std::make_shared<AppSettings>();
    settings->Set(AppSettings::kChannelsFile, file.string());
    runtime.SetService(settings);

    engine::Element& panel = *scroller->videoStreaming;
    live = &panel.AddComponent<VideoStreamingManager>();
    live->selector = &panel.CreateChild("Selector");
    live->photo = &panel.CreateChild("Photo");
    live->photo->SetActive(false);
    live->photoScroller = &live->photo->AddComponent<PhotoViewManager>();
    live->photoScroller->rotationsName = {"RotA"};
    // These tests read the titles of the cards and not their poses, so one state is enough here.
    anim::ControllerBuilder b;
    b.AddTrigger("PhotoForward");
    b.AddTrigger("PhotoBackward");
    b.AddState("PhotoBackward2");
    std::shared_ptr<const anim::Controller> machine = b.Build();
    std::vector<anim::Animator*> slots(PhotoViewManager::kSlots);
    // Counts down so that "Card 0" becomes the last child and is drawn on top, while slots still
    // holds each card at its own index.
    for (int i = PhotoViewManager::kSlots - 1; i >= 0; --i) {
      engine::Element& card = live->photo->CreateChild("Card " + std::to_string(i));
      card.SetRect({60, 0, 600, 800});
      slots[static_cast<std::size_t>(i)] = &card.AddComponent<anim::Animator>(machine);
      card.AddComponent<ui::CanvasGroup>();
      card.AddComponent<VideoCell>().titulo = &card.CreateChild("Title").AddComponent<ui::Text>();
    }
    live->photoScroller->animators = slots;
    // As the screen construction binds it.
    selector->afterRefresh = [this](RubricSelector& s) {
      // Runs after each refresh of the bar, so the TV entry has to be added again each time; with
      // an unreadable table it is skipped and the bar ends with the ordinary rubrics.
      if (live->HasChannels()) s.AddTVRub();
    };
    // Filled after the hook is set, so that the first refresh already goes through it.
    Fill({{10, "Cine"}, {20, "Series"}}, {4, 2});
    Step();
  }

  // Slot 0 is the front card and slot 1 the one behind it, whichever elements currently hold those
  // places.
  std::string LiveCard(int k) const {
    return live->photoScroller->Slot(k).element().GetComponent<VideoCell>()->titulo->text();
  }
  // Both halves are needed: a selector left active beneath an open carousel does not count as
  // shown.
  bool SelectorShown() const { return live->selector->activeSelf() && !live->photo->activeSelf(); }
  // Takes a position in the bar, not a rubric id: with two rubrics, 2 is the TV entry.
  void Choose(int barButton) {
    selector->rubricButtons[static_cast<std::size_t>(barButton)]->toggle->SetIsOn(true);
    Step();
  }

  VideoStreamingManager* live = nullptr;
};

TEST_F(LivePanelTest, GroupThreeThenBackAndAgainStartsAtItsFirstChannelAndTheBarResetsThePanel) {
  Build(Table(kSizes));
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"Cine", "Series", "TV"}));
  EXPECT_EQ(selector->drawerButtons.size(), 3u);
  // A second refresh ends with TV again, once.
  Fill({{10, "Cine"}, {20, "Series"}}, {4, 2});
  Step();
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"Cine", "Series", "TV"}));

  Choose(2);
  // The TV entry has the id 1, apart from the rubric ids 10 and 20 given to Fill.
  EXPECT_EQ(scroller->idActual, 1);
  EXPECT_TRUE(scroller->videoStreaming->activeSelf());
  EXPECT_TRUE(SelectorShown());

  live->_GoToStream(3);
  Step();
  EXPECT_FALSE(SelectorShown());
  EXPECT_EQ(live->GetDataLength(), 3);
  EXPECT_EQ(live->photoScroller->dataIndex, 0);
  EXPECT_EQ(LiveCard(0), "G3 C0");
  EXPECT_EQ(LiveCard(1), "G3 C1");
  EXPECT_EQ(live->photoScroller->Slot(0).element().GetComponent<VideoCell>()->video()->Id, -1);

  // Moved on to the second channel, back, and group 3 again: its first channel in front.
  live->photoScroller->SetIndex(1);
  EXPECT_EQ(LiveCard(0), "G3 C1");
  live->Back();
  EXPECT_TRUE(SelectorShown());
  live->_GoToStream(3);
  Step();
  EXPECT_EQ(LiveCard(0), "G3 C0");

  // Leaving through the bar hides the panel; coming back shows the selector, not the last group.
  Choose(0);
  EXPECT_EQ(scroller->idActual, 10);
  EXPECT_FALSE(scroller->videoStreaming->activeSelf());
  Choose(2);
  EXPECT_TRUE(scroller->videoStreaming->activeSelf());
  EXPECT_TRUE(SelectorShown());
}

TEST_F(LivePanelTest, ATableOfAnotherShapeLeavesTheLiveEntryOutWithOneError) {
  // Must exist before Build, during which the table is read and the error logged.
  engine::LogCapture log;
  Build(Table({5, 5, 9, 3, 8}));
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"Cine", "Series"}));
  // Counts just the lines about the table, so other messages do not matter, while a failure logged
  // again at a later refresh would make the count 2.
  int errors = 0;
  for (const engine::LogCapture::Line& line : log.lines()) {
    if (line.text.find("live channel table") != std::string::npos) {
      ++errors;
      EXPECT_EQ(line.level, engine::LogLevel::Error);
      EXPECT_NE(line.text.find("channels.json: 5 groups instead of 6"), std::string::npos) << line.text;
    }
  }
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace vitrina
