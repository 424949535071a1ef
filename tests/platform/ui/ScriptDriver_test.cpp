/*
 * Checks the text scripts that drive the interface: first the parser alone, line by line, then
 * whole scripts run against a small screen. The fixture builds that screen afresh for each test,
 * and RunScript steps the runtime until the driver reports an end, counting frames on the way.
 * Systems added to the runtime change the scene in a known frame of a running script, and the
 * tests then compare frame counts, clicks, log lines and JSON dumps with exact values. These
 * figures depend on how many frames each command takes, so changing one command's timing moves
 * several of them.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/FrameCapture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::ui {
namespace {

using Kind = ScriptCommand::Kind;

// Writes down the frames in which the back key came up.
class BackWatcher : public engine::Component {
 public:
  std::vector<long long> frames;

 protected:
  void Update() override {
    if (runtime().input().BackKeyUp()) frames.push_back(runtime().time().frameCount());
  }
};

// A stand-in for the renderer's read-back: records the files asked for, fails on request.
class RecordingCapture : public engine::FrameCapture {
 public:
  bool WritePng(const std::string& path, std::string& error) override {
    // The path is noted before the outcome is decided, so a capture that fails is listed too. An
    // empty failWith means success.
    paths.push_back(path);
    if (failWith.empty()) return true;
    error = failWith;
    return false;
  }
  std::vector<std::string> paths;
  std::string failWith;
};

TEST(ScriptTest, LinesParseIntoCommandsOrIntoTheReasonTheyCannot) {
  // For an Invalid command, text holds the reason instead of an argument. The second argument of
  // wait-while-text is kept in the separate field shown, which this table does not compare.
  struct Case {
    const char* line;
    Kind kind;
    std::vector<float> numbers;
    std::string text;
  };
  // Rules pinned down here: drag without FRAMES gets 12 as its fifth number; a name may be bare or
  // quoted and loses trailing spaces, while the text for type must be quoted; inside quotes a
  // backslash escapes a quote or another backslash. A bad line keeps no numbers, even if some
  // could be read: "tap 10 y" leaves the list empty.
  const std::vector<Case> cases = {
      {"wait 5", Kind::Wait, {5}, ""},
      {"wait-until-refreshed", Kind::WaitUntilRefreshed, {}, ""},
      {"wait-until-visible Cell 3", Kind::WaitUntilVisible, {}, "Cell 3"},
      {"wait-while-text \"Elapsed Time\" \"00:00\"", Kind::WaitWhileText, {}, "Elapsed Time"},
      {"tap 10 20.5", Kind::Tap, {10, 20.5f}, ""},
      {"tap-text \"Dijo \\\"hola\\\" \\\\ adiós\"", Kind::TapText, {}, "Dijo \"hola\" \\ adiós"},
      {"tap-name Cell 3  ", Kind::TapName, {}, "Cell 3"},
      {"tap-name \"Cell 3\"", Kind::TapName, {}, "Cell 3"},
      {"drag 1 2 3 4", Kind::Drag, {1, 2, 3, 4, 12}, ""},
      {"drag 1 2 3 4 30", Kind::Drag, {1, 2, 3, 4, 30}, ""},
      {"back", Kind::Back, {}, ""},
      {"type \"secreto\"", Kind::Type, {}, "secreto"},
      {"screenshot shots/a b.png", Kind::Screenshot, {}, "shots/a b.png"},
      {"dump state.json", Kind::Dump, {}, "state.json"},
      {"quit", Kind::Quit, {}, ""},
      {"jump 3", Kind::Invalid, {}, "unknown command \"jump\""},
      {"wait", Kind::Invalid, {}, "wait: expects a number of frames"},
      {"wait -2", Kind::Invalid, {}, "wait: expects a number of frames"},
      {"tap 10", Kind::Invalid, {}, "tap: expects X Y"},
      {"tap 10 y", Kind::Invalid, {}, "tap: expects X Y"},
      {"drag 1 2 3 4 0", Kind::Invalid, {}, "drag: FRAMES must be a positive whole number"},
      {"type secreto", Kind::Invalid, {}, "type: expects a quoted text"},
      {"tap-text \"open", Kind::Invalid, {}, "tap-text: a quoted text is not closed"},
      {"back now", Kind::Invalid, {}, "back: unexpected text after the arguments"},
      {"dump", Kind::Invalid, {}, "dump: expects an argument"},
      {"wait-while-text Title \"x\"", Kind::Invalid, {}, "wait-while-text: expects a quoted NAME and a quoted TEXT: expects a quoted text"},
      {"wait-while-text \"Title\"", Kind::Invalid, {}, "wait-while-text: expects a quoted NAME and a quoted TEXT: expects a quoted text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<ScriptCommand> parsed = Script::Parse(c.line);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].kind, c.kind);
    EXPECT_EQ(parsed[0].numbers, c.numbers);
    EXPECT_EQ(parsed[0].text, c.text);
  }
  const std::vector<ScriptCommand> script = Script::Parse("# a comment\n\n  wait 1\r\n   # indented comment\nquit");
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].line, 3);
  EXPECT_EQ(script[1].line, 5);
}

// A 360 x 640 screen whose canvas, in units of 2 px, holds a button, a toggle, a password field,
// a masked list, a picture, a state machine and hidden things.
class ScriptDriverTest : public ::testing::Test {
 protected:
  // Elements are placed in units with y running up from the bottom, while scripts and dumps use
  // pixels from the top left. PlayButton spans 250 to 280 of the 320 units, so its top lies at
  // (320 - 280) * 2 = 80 px. Moving an element here shifts the figures in the tap, drag and dump
  // tests.
  ScriptDriverTest() {
    runtime.screenSettings().width = 360;
    runtime.screenSettings().height = 640;
    anim::ControllerBuilder menu;
    menu.AddBool("show", true).AddInt("state", 2).AddTrigger("go");
    menu.AddState("Idle");
    auto controller = menu.Build();
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& canvas = s.CreateRoot("Canvas");
      Camera& camera = canvas.AddComponent<Camera>();
      camera.SetViewport({0, 0, 360, 640});
      camera.SetScale(2);
      canvas.Stretch();  // 180 x 320 units
      back = &canvas.AddComponent<BackWatcher>();
      engine::Element& title = canvas.CreateChild("Title");
      title.SetRect({0, 300, 180, 20});  // the top 40 px
      title.AddComponent<Text>().SetText("Películas");
      engine::Element& play = canvas.CreateChild("PlayButton");
      play.SetRect({10, 250, 80, 30});  // x 20..180, y 80..140 from the top
      play.AddComponent<Button>().onClick.Subscribe([this] { ++clicks; });
      engine::Element& label = play.CreateChild("Label");
      label.SetRect({0, 0, 80, 30});
      label.AddComponent<Text>().SetText("Play");
      engine::Element& toggle = canvas.CreateChild("Switch");
      toggle.SetRect({100, 250, 40, 30});
      toggle.AddComponent<Toggle>().SetIsOn(true);
      engine::Element& field = canvas.CreateChild("Field");
      field.SetRect({10, 200, 160, 30});  // y 180..240 from the top
      input = &field.AddComponent<TextInput>();
      input->SetPassword(true);
      engine::Element& list = canvas.CreateChild("List");
      list.SetRect({0, 50, 180, 100});  // y 340..540 from the top
      list.AddComponent<RectMask>();
      scroll = &list.AddComponent<ScrollView>();
      engine::Element& content = list.CreateChild("Content");
      // Starting at -100, the 200 units of content have their top edge level with the top of the
      // 100-unit list, so the list opens unscrolled with 100 units of range.
      content.SetRect({0, -100, 180, 200});
      scroll->SetContent(&content);
      for (int i = 0; i < 4; ++i) {
        engine::Element& cell = content.CreateChild("Cell " + std::to_string(i));
        // With the content at -100, cells 0 and 1 fill the list at 50 and 0, while cells 2 and 3
        // fall below its edge, where the mask cuts them off.
        cell.SetRect({0, 150 - 50.0f * static_cast<float>(i), 180, 50});
      }
      engine::Element& poster = canvas.CreateChild("Poster");
      poster.SetRect({0, 0, 40, 40});
      Picture& picture = poster.AddComponent<Picture>();
      picture.SetAddress("http://pictures.test/p.jpg");
      engine::Element& anim = canvas.CreateChild("Menu");
      anim.AddComponent<anim::Animator>(controller);
      // Two ways of not being seen: Hidden is inactive and so missing from the dump, whereas Faded
      // stays active and is dumped as not visible.
      canvas.CreateChild("Hidden").SetActive(false);
      engine::Element& faded = canvas.CreateChild("Faded");
      faded.SetRect({0, 0, 10, 10});
      faded.SetOpacity(0);
    });
  }

  // Runs the script to its end (at most `limit` frames) and returns the exit status.
  int RunScript(const std::string& text, int limit = 400, float frameSeconds = 1.0f / 60.0f) {
    // Each call gets its own driver on the shared runtime, so the scene and the frame count carry
    // on from one script to the next. The callback reads refreshed whenever it is asked, so a
    // system can change the value halfway through a script.
    ScriptDriver driver(runtime, Script::Parse(text), [this] { return refreshed; });
    // Running into the limit fails the expectation below instead of hanging the test. framesRun
    // adds up across calls, so a test that runs several scripts clears it before counting.
    for (int i = 0; i < limit && !driver.finished(); ++i) {
      runtime.Step(frameSeconds);
      ++framesRun;
    }
    EXPECT_TRUE(driver.finished());
    return driver.exitStatus();
  }
  // A wait that is never met ends the script as an error after 60 s of one-second frames, with
  // one line naming why.
  void ExpectGivesUpAfterAMinute(const std::string& line, const std::string& reason) {
    engine::LogCapture log;
    framesRun = 0;
    EXPECT_EQ(RunScript(line + "\n", 100, 1.0f), ScriptDriver::kExitScriptError);
    // 62 is below the limit of 100 passed above, so it was the driver that stopped and not the
    // loop.
    EXPECT_EQ(framesRun, 62);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"script line 1: " + reason + " after 60 s"}));
  }
  boost::json::object ReadDump(const std::string& name) {
    return boost::json::parse(testing::ReadFile(dir / name)).as_object();
  }
  // Finds the first entry with exactly this path, or returns nullptr. The result points into dump,
  // which must outlive it.
  const boost::json::object* Element(const boost::json::object& dump, const std::string& path) {
    for (const auto& e : dump.at("elements").as_array()) {
      if (e.as_object().at("path").as_string() == path) return &e.as_object();
    }
    return nullptr;
  }

  testing::TempDir dir;
  engine::Runtime runtime;
  // Empty means the refresh has not ended, which keeps wait-until-refreshed waiting; false means
  // it ended in failure, which lets the script go on.
  std::optional<bool> refreshed;
  BackWatcher* back = nullptr;
  TextInput* input = nullptr;
  ScrollView* scroll = nullptr;
  int clicks = 0;
  int framesRun = 0;
};

TEST_F(ScriptDriverTest, TapsByPointTextAndNameAndTypingReachTheScreen) {
  engine::LogCapture log;
  // The point 100 110 is the middle of PlayButton in pixels, and its label reads Play, so the
  // first three lines click the same button. The tap on Field must come before type, which needs a
  // focused text field.
  const std::string script =
      "tap 100 110\n"
      "tap-text \"Play\"\n"
      "tap-name PlayButton\n"
      "tap-name Field\n"
      "type \"pässwörd\"\n"
      "back\n"
      "wait 2\n";
  EXPECT_EQ(RunScript(script), 0);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(input->text(), "pässwörd");
  EXPECT_TRUE(input->isFocused());
  // Three taps of two frames, one more tap, type, back: the back key comes up in frame 10.
  EXPECT_EQ(back->frames, (std::vector<long long>{10}));
  EXPECT_EQ(framesRun, 13);  // wait 2 ends in frame 12; the script's end is seen in frame 13
  // The text goes into a password field, so no log line may repeat it.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("pässwörd"), std::string::npos) << line;
}

TEST_F(ScriptDriverTest, ADragMovesInEqualStepsAndReleasesAtTheSecondPoint) {
  // Upwards on the list by 100 px (50 units) over 5 frames: its content rises by 50 units, less
  // the 10 px threshold the first move spends.
  EXPECT_EQ(RunScript("drag 90 500 90 400 5\n"), 0);
  EXPECT_EQ(framesRun, 8);  // press, 5 moves, release, then the end
  // Each of the five moves covers 20 px, or 10 units. The first goes into starting the drag and
  // the other four scroll 4 * 10 = 40 units, from -100 to -60.
  EXPECT_FLOAT_EQ(scroll->content()->rect().y, -100 + 40);
}

TEST_F(ScriptDriverTest, TheDumpListsActiveElementsInDrawingOrderWithTheirFields) {
  // Three characters but four bytes in UTF-8: the dump must show three bullets, one per character,
  // in place of the text.
  input->SetText("ñu1");
  ASSERT_EQ(RunScript("wait 3\ndump " + (dir / "state.json").string() + "\n"), 0);
  const boost::json::object dump = ReadDump("state.json");
  EXPECT_EQ(dump.at("frame").as_int64(), 3);
  EXPECT_EQ(dump.at("screen"), (boost::json::array{360, 640}));

  std::vector<std::string> paths;
  for (const auto& e : dump.at("elements").as_array()) paths.emplace_back(e.as_object().at("path").as_string());
  // A parent comes before its children, and siblings keep the order they were created in. Cells 2
  // and 3 are listed although the mask hides them, because being active is what counts.
  const std::vector<std::string> expected = {
      "Canvas", "Canvas/Title", "Canvas/PlayButton", "Canvas/PlayButton/Label", "Canvas/Switch", "Canvas/Field",
      "Canvas/List", "Canvas/List/Content", "Canvas/List/Content/Cell 0", "Canvas/List/Content/Cell 1",
      "Canvas/List/Content/Cell 2", "Canvas/List/Content/Cell 3", "Canvas/Poster", "Canvas/Menu", "Canvas/Faded"};
  EXPECT_EQ(paths, expected);

  const auto& canvas = *Element(dump, "Canvas");
  EXPECT_EQ(canvas.at("rect"), (boost::json::array{0, 0, 360, 640}));
  EXPECT_EQ(canvas.at("components"), (boost::json::array{"Camera", "BackWatcher"}));
  const auto& title = *Element(dump, "Canvas/Title");
  EXPECT_EQ(title.at("text"), "Películas");
  EXPECT_EQ(title.at("rect"), (boost::json::array{0, 0, 360, 40}));
  EXPECT_EQ(Element(dump, "Canvas/PlayButton")->at("rect"), (boost::json::array{20, 80, 160, 60}));
  EXPECT_EQ(Element(dump, "Canvas/Switch")->at("on"), true);
  EXPECT_EQ(Element(dump, "Canvas/Field")->at("text"), "\u2022\u2022\u2022");
  EXPECT_EQ(Element(dump, "Canvas/Field")->at("components"), (boost::json::array{"TextInput"}));
  EXPECT_EQ(Element(dump, "Canvas/List")->at("scroll"), (boost::json::array{0, 1}));
  // The list shows y 340..540: cell 1 fills its lower half, cell 2 lies below it, out of the mask.
  EXPECT_EQ(Element(dump, "Canvas/List/Content/Cell 1")->at("rect"), (boost::json::array{0, 440, 360, 100}));
  EXPECT_EQ(Element(dump, "Canvas/List/Content/Cell 1")->at("visible"), true);
  EXPECT_EQ(Element(dump, "Canvas/List/Content/Cell 2")->at("visible"), false);
  const auto& poster = *Element(dump, "Canvas/Poster");
  EXPECT_EQ(poster.at("picture"), "http://pictures.test/p.jpg");
  EXPECT_EQ(poster.at("picture_shown"), false);
  // The controller also has the trigger go, which the dump leaves out; this exact comparison would
  // fail if it appeared.
  EXPECT_EQ(Element(dump, "Canvas/Menu")->at("params"), (boost::json::object{{"show", true}, {"state", 2}}));
  EXPECT_EQ(Element(dump, "Canvas/Faded")->at("visible"), false);
  // Title has no Toggle, so the key must be missing altogether rather than false.
  EXPECT_FALSE(Element(dump, "Canvas/Title")->contains("on"));
}

TEST_F(ScriptDriverTest, ScreenshotsGoThroughTheRegisteredCaptureAndQuitEndsTheScript) {
  auto capture = std::make_shared<RecordingCapture>();
  runtime.SetService<engine::FrameCapture>(capture);
  // No element is called Nothing, so the last line would end the script with an error; a status of
  // 0 shows that quit stopped it first.
  EXPECT_EQ(RunScript("screenshot one.png\nquit\ntap-name Nothing\n"), 0);
  EXPECT_EQ(capture->paths, (std::vector<std::string>{"one.png"}));

  capture->failWith = "the disk is full";
  engine::LogCapture log;
  EXPECT_EQ(RunScript("wait 1\nscreenshot two.png\n"), ScriptDriver::kExitScriptError);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"script line 2: screenshot two.png: the disk is full"}));
}

TEST_F(ScriptDriverTest, ALineThatCannotBeCarriedOutEndsTheScriptWithItsNumber) {
  struct Case {
    std::string script;
    std::string error;
  };
  // Cell 2 is active but lies outside the list's mask, so it cannot be tapped. The messages for
  // dump and screenshot repeat the path, whereas the one for type leaves out the text it was
  // given.
  const std::vector<Case> cases = {
      {"# first\nwait 1\n\nfly away\ntap 1 1\n", "script line 4: unknown command \"fly\""},
      {"tap 1\n", "script line 1: tap: expects X Y"},
      {"wait 1\ntap-text \"Nada\"\n", "script line 2: no visible element shows the text \"Nada\""},
      {"tap-name Hidden\n", "script line 1: no visible element is named \"Hidden\""},
      {"tap-name Cell 2\n", "script line 1: no visible element is named \"Cell 2\""},
      {"dump " + (dir / "missing" / "state.json").string() + "\n",
       "script line 1: dump " + (dir / "missing" / "state.json").string() + ": the file cannot be written"},
      {"screenshot shot.png\n", "script line 1: screenshot shot.png: this run draws no frames to capture"},
      {"type \"secreto\"\n", "script line 1: type: no text field has the focus"},
  };
  // The cases share one runtime, so what one does to the scene stays for the next. The final case
  // relies on no earlier one having given Field the focus.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    clicks = 0;
    engine::LogCapture log;
    EXPECT_EQ(RunScript(c.script), ScriptDriver::kExitScriptError);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{c.error}));
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(ScriptDriverTest, WaitingForTheRefreshGoesOnEitherWayAndGivesUpAfterAMinute) {
  engine::LogCapture log;
  // The refresh ends as a failure in frame 5, in the middle of the wait, and the script must still
  // go on to its tap.
  runtime.AddSystem(engine::FramePhase::Animation, [this] {
    if (runtime.time().frameCount() == 5) refreshed = false;
  });
  EXPECT_EQ(RunScript("wait-until-refreshed\ntap-text \"Play\"\n"), 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("script line 1: the catalogue refresh failed", engine::LogLevel::Info));

  // With the value empty again, the wait below can end only by its time limit.
  refreshed.reset();
  runtime.StepFrames(3);  // the refresh system above does not fire again
  log.Clear();
  framesRun = 0;
  EXPECT_EQ(RunScript("wait-until-refreshed\n", 100, 1.0f), ScriptDriver::kExitScriptError);
  EXPECT_EQ(framesRun, 62);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"script line 1: the catalogue refresh had not ended after 60 s"}));
}

TEST_F(ScriptDriverTest, WaitingForAnElementEndsOnceItIsVisibleAndGivesUpAfterAMinute) {
  engine::Element* faded = runtime.screen().FindElement("Faded");
  ASSERT_NE(faded, nullptr);
  long long clickedIn = -1;
  runtime.screen().FindElement("PlayButton")->GetComponent<Button>()->onClick.Subscribe(
      [&] { clickedIn = runtime.time().frameCount(); });
  // This system and the click handler refer to locals of the test while the runtime belongs to the
  // fixture, so no frame may run after the body returns.
  runtime.AddSystem(engine::FramePhase::Animation, [&] {
    if (runtime.time().frameCount() == 5) faded->SetOpacity(1);
  });
  EXPECT_EQ(RunScript("wait-until-visible Faded\ntap-text \"Play\"\n"), 0);
  // Seen at the start of frame 6; the tap's press and release follow in frames 7 and 8.
  EXPECT_EQ(clickedIn, 8);

  ExpectGivesUpAfterAMinute("wait-until-visible Hidden", "no element named \"Hidden\" was visible");
}

TEST_F(ScriptDriverTest, WaitingWhileALabelReadsATextEndsOnceItChangesAndGivesUpAfterAMinute) {
  EXPECT_EQ(Script::Parse("wait-while-text \"Title\" \"00:00\"")[0].shown, "00:00");
  Text* title = runtime.screen().FindElement("Title")->GetComponent<Text>();
  title->SetText("00:00");
  runtime.AddSystem(engine::FramePhase::Animation, [&] {
    if (runtime.time().frameCount() == 5) title->SetText("00:01");
  });
  framesRun = 0;
  EXPECT_EQ(RunScript("wait-while-text \"Title\" \"00:00\"\n"), 0);
  // The change is read at the start of frame 6, and the script's end found in frame 7.
  EXPECT_EQ(framesRun, 7);

  // Title has read 00:01 since frame 5 and the system does not fire again, so this wait is never
  // met.
  ExpectGivesUpAfterAMinute("wait-while-text \"Title\" \"00:01\"", "\"Title\" still read \"00:01\"");
}

}  // namespace
}  // namespace vitrina::ui
