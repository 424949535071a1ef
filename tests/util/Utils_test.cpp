/*
 * Pins down the helpers in Utils, from pure conversions to callbacks that run over several frames.
 * The colour, angle, bone weight and mesh tests compare returned values directly. The deferred
 * tests share a fixture with a Runtime and a Host component; they start a routine on the host,
 * step frames by hand and record when its callback runs. Two of them stop the host midway to check
 * that its routines end with it and leave no task behind.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina {
namespace {

using engine::BoneWeight;
using engine::Color;
using engine::Color32;

TEST(UtilsConversionsTest, ColoursConvertBetweenBytesFloatsHexAndPackedInts) {
  EXPECT_EQ(Utils::ColorToHex(Color32{255, 0, 16, 7}), "FF0010");
  // Each byte takes two digits, so 10 becomes "0A" and 171 becomes "AB". Alpha is not written,
  // which is why 7 and 255 leave no trace.
  EXPECT_EQ(Utils::ColorToHex(Color32{10, 171, 0, 255}), "0AAB00");
  for (const char* hex : {"FF0010", "ff0010", "Ff0010"}) {
    EXPECT_EQ(Utils::HexToColor(hex), (Color{1, 0, 16 / 255.0f, 1})) << hex;
  }

  // Float to byte rounds to nearest after clamping; byte to float divides by 255.
  EXPECT_EQ(Color32::FromColor(Color{0.5f, 1.5f, -0.2f, 0.998f}), (Color32{128, 255, 0, 254}));
  // 0.49 of one byte step is below the halfway point and rounds down to 0.
  EXPECT_EQ(Color32::FromColor(Color{1.0f / 255 * 0.49f, 1, 0, 1}).r, 0);
  EXPECT_EQ((Color32{51, 0, 255, 0}.ToColor()), (Color{0.2f, 0, 1, 0}));

  // Red takes the top byte and alpha the lowest, so opaque red is 0xFF0000FF. That sets the sign
  // bit, and the int is negative.
  const int red = Utils::AsInt(Color{1, 0, 0, 1});
  EXPECT_EQ(static_cast<std::uint32_t>(red), 0xFF0000FFu);
  EXPECT_LT(red, 0);
  EXPECT_EQ(Utils::ColorFromInt(red), (Color{1, 0, 0, 1}));
  // AsInt differs from Color32::FromColor here: the same 0.5 gives 127 when packed but 128 as a
  // byte colour.
  EXPECT_EQ(Utils::AsInt(Color{0, 1, 0.5f, 0}), 0x00FF7F00);  // 127.5 truncates to 127
  // -1 has all 32 bits set, so each channel reads 255 and the colour is opaque white.
  EXPECT_EQ(Utils::ColorFromInt(-1), (Color{1, 1, 1, 1}));
  EXPECT_EQ(Utils::ColorFromInt(0x01020304), (Color{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f}));
}

TEST(UtilsConversionsTest, HexToColorRejectsAnythingButSixHexDigits) {
  // "#FF001"-style prefixes, a space, a sign and "0x" are refused too. "FF 010", "0xFF00" and
  // "-F0010" are six characters long, so a length check alone would let them through.
  for (const char* bad : {"", "FF001", "#FF0010", "FF00G0", "FF 010", "0xFF00", "FF0010FF", "FF0010 ", "-F0010"}) {
    EXPECT_THROW(Utils::HexToColor(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

TEST(UtilsConversionsTest, ClampAngleWrapsIntoZeroTo360) {
  struct Case {
    float in;
    float out;
  };
  // 725 loses two turns to give 5, and -450 gains two to give 270. Adding 360 to -1e-6 rounds to
  // exactly 360 in a float, so such tiny negatives must end at 0 to keep the result below 360.
  for (const Case& c : {Case{-90, 270}, Case{360, 0}, Case{725, 5}, Case{0, 0}, Case{359.5f, 359.5f}, Case{-720, 0},
                        Case{-450, 270}, Case{-1e-6f, 0}, Case{-1e-30f, 0}, Case{1e-30f, 1e-30f}}) {
    EXPECT_FLOAT_EQ(Utils::ClampAngle(c.in), c.out) << c.in;
  }
}

TEST(UtilsConversionsTest, IsInComparesWithTheTypesEquality) {
  EXPECT_TRUE(Utils::IsIn(3, 1, 2, 3));
  EXPECT_FALSE(Utils::IsIn(4, 1, 2, 3));
  // With no candidates at all the answer is false.
  EXPECT_FALSE(Utils::IsIn(4));
  EXPECT_TRUE(Utils::IsIn(std::string("b"), std::string("a"), std::string("b")));
}

TEST(UtilsBoneWeightTest, GetWeightTakesTheFirstSlotOfTheBoneWithAPositiveWeight) {
  // Bones 7 and 3 each appear in two slots, so the result shows which slot is read and that
  // weights are not added up.
  const BoneWeight bw{7, 3, 7, 3, 0, 0.25f, 0.5f, 0.75f};
  EXPECT_FLOAT_EQ(Utils::GetWeight(bw, 7), 0.5f);  // slot 0 holds bone 7 at weight 0
  // Slot 1 comes before slot 3, so bone 3 gives 0.25 and neither 0.75 nor the sum of 1.
  EXPECT_FLOAT_EQ(Utils::GetWeight(bw, 3), 0.25f);
  EXPECT_EQ(Utils::GetWeight(bw, 9), 0);
  EXPECT_EQ(Utils::GetWeight(BoneWeight{7, 0, 0, 0, 0, 0, 0, 0}, 7), 0);
}

// The slot is chosen in this order: one that already holds the bone, then the first with zero
// weight, then slot 0. Weights are scaled only when their sum exceeds 1.
TEST(UtilsBoneWeightTest, SetWeightChoosesASlotAndScalesOverfullWeights) {
  struct Case {
    const char* name;
    BoneWeight in;
    int index;
    float value;
    BoneWeight out;
  };
  // Three weights of 0.5 add up to 1.5, so each is divided by 1.5 and becomes one third.
  const float third = 0.5f / 1.5f;
  for (const Case& c : {
           Case{"all slots taken by other bones: slot 0", {1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.1f}, 9, 0.2f,
                {9, 2, 3, 4, 0.2f, 0.2f, 0.3f, 0.1f}},
           Case{"first zero-weight slot, then scaled to 1", {1, 2, 0, 0, 0.5f, 0.5f, 0, 0}, 5, 0.5f,
                {1, 2, 5, 0, third, third, third, 0}},
           Case{"the bone's own slot wins over a later empty one", {1, 5, 0, 0, 0.4f, 0.1f, 0, 0}, 5, 0.3f,
                {1, 5, 0, 0, 0.4f, 0.3f, 0, 0}},
           Case{"a sum of exactly 1 is left alone", {1, 0, 0, 0, 0.75f, 0, 0, 0}, 2, 0.25f,
                {1, 2, 0, 0, 0.75f, 0.25f, 0, 0}},
       }) {
    const BoneWeight original = c.in;
    const BoneWeight out = Utils::SetWeight(c.in, c.index, c.value);
    // SetWeight must return a changed copy and leave its argument as it was.
    EXPECT_EQ(c.in, original) << c.name;
    // Bone indices must match exactly, while the weights below are allowed float rounding.
    EXPECT_EQ((std::vector<int>{out.boneIndex0, out.boneIndex1, out.boneIndex2, out.boneIndex3}),
              (std::vector<int>{c.out.boneIndex0, c.out.boneIndex1, c.out.boneIndex2, c.out.boneIndex3}))
        << c.name;
    EXPECT_FLOAT_EQ(out.weight0, c.out.weight0) << c.name;
    EXPECT_FLOAT_EQ(out.weight1, c.out.weight1) << c.name;
    EXPECT_FLOAT_EQ(out.weight2, c.out.weight2) << c.name;
    EXPECT_FLOAT_EQ(out.weight3, c.out.weight3) << c.name;
  }
}

TEST(UtilsBoneWeightTest, LogWritesFourLinesWhateverTheGateHolds) {
  engine::LogCapture capture;
  // The gate silences the text overload only; the bone weight is still logged, as a single message
  // of four lines.
  Utils::logging = false;
  Utils::Log("hidden");
  Utils::Log(BoneWeight{3, 0, 12, -1, 0.5f, 1, 1.0f / 3, 0.125f});
  // The flag is static and outlives this test, so leaving it false would silence later Utils::Log
  // texts in the same process.
  Utils::logging = true;
  Utils::Log("shown");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Index0: 3 Weight0: 0.5\nIndex1: 0 Weight1: 1\nIndex2: 12 Weight2: 0.333333\n"
                                 "Index3: -1 Weight3: 0.125",
                                 "shown"}));
}

TEST(UtilsCloneTest, MeshCloneCopiesTheGeometryButNotTheVertexColours) {
  // Each copied field gets non-empty data, so one that Clone forgot would differ from `expected`.
  engine::Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.triangles = {0, 1, 2};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  engine::Matrix4x4 pose;
  pose.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
  mesh.bindposes = {pose};
  mesh.bounds = {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  mesh.uv = {{0, 0}, {1, 0}, {0, 1}};
  mesh.uv2 = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
  mesh.boneWeights = {{0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0.5f, 0.5f, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0}};
  mesh.tangents = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, -1}};
  mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

  engine::Mesh expected = mesh;
  expected.colors.clear();
  EXPECT_EQ(Utils::Clone(mesh), expected);
  const BoneWeight bw{1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(Utils::Clone(bw), bw);
}

// A component whose Update runs whatever a test puts in onUpdate, so that a routine can be started
// in the middle of a frame.
class Host : public engine::Component {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class UtilsDeferredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.screen().Load([this](engine::Screen& s) { host = &s.CreateRoot("host").AddComponent<Host>(); });
  }
  long long frame() { return runtime.time().frameCount(); }

  engine::Runtime runtime;
  Host* host = nullptr;
};

TEST_F(UtilsDeferredTest, LerpRisesToExactlyOneStartingInsideTheCall) {
  // Sets the last frame time to 0.1 s before Lerp starts, since its first call already uses that
  // time: 0.1 / 0.25 = 0.4.
  runtime.Step(0.1f);
  std::vector<float> seen;
  Utils::Lerp(*host, 0.25f, [&](float t) { seen.push_back(t); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0], 0.4f);  // the last frame's 0.1 s
  runtime.StepFrames(2, 0.1f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[1], 0.8f);
  // By now 0.3 s of 0.25 s have passed, a ratio of 1.2, so the value is capped. The exact
  // comparison matters: callers can rely on a final 1.
  EXPECT_EQ(seen[2], 1.0f);
  runtime.Step(0.1f);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(runtime.tasks().Count(), 0u);
}

TEST_F(UtilsDeferredTest, LerpFollowsScaledTimeAndNeverCallsWithoutAPositiveTime) {
  runtime.time().SetTimeScale(0.5f);
  // 0.2 s at half speed counts as 0.1 s, so each call advances by a third of the 0.3 s.
  runtime.Step(0.2f);
  std::vector<float> seen;
  Utils::Lerp(*host, 0.3f, [&](float t) { seen.push_back(t); });
  // One call was made inside Lerp and two frames finish it; the third frame shows that nothing
  // follows the final 1.
  runtime.StepFrames(3, 0.2f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0], 1.0f / 3);
  EXPECT_FLOAT_EQ(seen[1], 2.0f / 3);
  EXPECT_EQ(seen[2], 1.0f);

  int calls = 0;
  // A zero or negative duration gives no call, not even a final 1, so callers cannot count on one.
  for (float time : {0.0f, -1.0f}) Utils::Lerp(*host, time, [&](float) { ++calls; });
  runtime.StepFrames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(runtime.tasks().Count(), 0u);
}

TEST_F(UtilsDeferredTest, WaitAFrameAndDoCallsInTheNextFrameNeverSynchronously) {
  std::vector<long long> calls;
  Utils::WaitAFrameAndDo(*host, [&] { calls.push_back(frame()); });
  EXPECT_TRUE(calls.empty());
  host->onUpdate = [&] {
    if (frame() == 2) Utils::WaitAFrameAndDo(*host, [&] { calls.push_back(frame()); });
  };
  runtime.StepFrames(4);
  // The request made before frame 1 runs in frame 1; the one made during the update of frame 2
  // waits for frame 3.
  EXPECT_EQ(calls, (std::vector<long long>{1, 3}));
}

TEST_F(UtilsDeferredTest, WaitUntilEndOfFrameAndDoCallsAfterTheFrameIsDrawn) {
  std::vector<std::string> order;
  runtime.AddSystem(engine::FramePhase::Draw, [&] { order.push_back("draw " + std::to_string(frame())); });
  host->onUpdate = [&] {
    if (frame() == 2) {
      Utils::WaitUntilEndOfFrameAndDo(*host, [&] { order.push_back("end " + std::to_string(frame())); });
      // Update comes before Draw, so in frame 2 the newest entry is still the one from the end of
      // frame 1.
      EXPECT_EQ(order.back(), "end 1");  // nothing called inside the call
    }
  };
  Utils::WaitUntilEndOfFrameAndDo(*host, [&] { order.push_back("end " + std::to_string(frame())); });
  EXPECT_TRUE(order.empty());
  runtime.StepFrames(3);
  // A request made during an update is served at the end of that same frame: "end 2" follows "draw
  // 2", not "draw 3".
  EXPECT_EQ(order, (std::vector<std::string>{"draw 1", "end 1", "draw 2", "end 2", "draw 3"}));
}

TEST_F(UtilsDeferredTest, WaitAndDoCallsOnceAfterScaledSeconds) {
  runtime.time().SetTimeScale(0.5f);
  int calls = 0;
  Utils::WaitAndDo(*host, 1, [&] { ++calls; });
  runtime.StepFrames(3, 0.5f);  // 0.75 scaled seconds
  EXPECT_EQ(calls, 0);
  // The fourth half-speed step brings the total to 4 * 0.25 = 1 scaled second, which is enough.
  runtime.Step(0.5f);
  EXPECT_EQ(calls, 1);
  runtime.StepFrames(3, 0.5f);
  EXPECT_EQ(calls, 1);

  // A wait of zero is still deferred: the callback runs in the next step and not inside the call.
  Utils::WaitAndDo(*host, 0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  runtime.Step();
  EXPECT_EQ(calls, 2);
}

TEST_F(UtilsDeferredTest, EveryRoutineEndsUncalledWhenItsHostStops) {
  enum class Stop { Disable, Deactivate, Destroy };
  for (Stop stop : {Stop::Disable, Stop::Deactivate, Stop::Destroy}) {
    // Each way of stopping gets a fresh host, because the previous one is disabled, inactive or
    // gone.
    Host& target = runtime.screen().CreateRoot("target").AddComponent<Host>();
    int lerpCalls = 0;
    int deferredCalls = 0;
    Utils::Lerp(target, 1, [&](float) { ++lerpCalls; });
    Utils::WaitAndDo(target, 0.01f, [&] { ++deferredCalls; });
    Utils::WaitAFrameAndDo(target, [&] { ++deferredCalls; });
    Utils::WaitUntilEndOfFrameAndDo(target, [&] { ++deferredCalls; });
    switch (stop) {
      case Stop::Disable:
        target.SetEnabled(false);
        break;
      case Stop::Deactivate:
        target.element().SetActive(false);
        break;
      case Stop::Destroy:
        runtime.screen().Destroy(target.element());
        break;
    }
    runtime.StepFrames(3);
    EXPECT_EQ(lerpCalls, 1) << static_cast<int>(stop);  // only the call inside Lerp
    EXPECT_EQ(deferredCalls, 0) << static_cast<int>(stop);
    EXPECT_EQ(runtime.tasks().Count(), 0u) << static_cast<int>(stop);
    // In the Destroy case the element has already been removed, and `target` must not be touched
    // again.
    if (stop != Stop::Destroy) runtime.screen().Destroy(target.element());
    runtime.Step();
  }
}

TEST_F(UtilsDeferredTest, LerpStopsWhenItsCallbackDisablesTheHost) {
  // 1 disables the host in the call made inside Lerp itself, before any frame; 2 does so from a
  // later frame. Neither may be followed by another call.
  for (int stopAtCall : {1, 2}) {
    Host& target = runtime.screen().CreateRoot("target").AddComponent<Host>();
    int calls = 0;
    Utils::Lerp(target, 1, [&](float) {
      if (++calls == stopAtCall) target.SetEnabled(false);
    });
    runtime.StepFrames(3);
    EXPECT_EQ(calls, stopAtCall);
    EXPECT_EQ(runtime.tasks().Count(), 0u) << stopAtCall;
    runtime.screen().Destroy(target.element());
    runtime.Step();
  }
}

}  // namespace
}  // namespace vitrina
