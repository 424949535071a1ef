/*
 * Runs callbacks later or over several frames as tasks on a host component, and converts colours,
 * angles, bone weights and meshes. The three deferred calls differ only in the wait they hand to
 * CallAfter, while Lerp runs a task of its own that ticks each frame. HexToColor reads its digits
 * through HexByte, and AsInt and ColorFromInt share one channel layout, so a change to one side of
 * that pair must be made in the other.
 */
#include "util/Utils.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina {

namespace {

// Schedules `doAction` after one wait of `wait`.
void CallAfter(engine::Component& m, engine::Wait wait, std::function<void()> doAction) {
  // The task function is called again after each wait it returns. The first call only sets waited
  // and hands back the wait; the second runs doAction and ends the task.
  m.StartTask([wait, doAction = std::move(doAction), waited = false]() mutable {
    if (!waited) {
      waited = true;
      return wait;
    }
    doAction();
    return engine::Wait::Done();
  });
}

// Gives -1 for a character that is no digit, which lets HexByte report where it stands.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs at + 1 to lie inside hex; HexToColor ensures this by checking the length first. "1F" gives
// 1 * 16 + 15 = 31.
std::uint8_t HexByte(std::string_view hex, std::size_t at) {
  const int high = HexDigit(hex[at]);
  const int low = HexDigit(hex[at + 1]);
  if (high < 0 || low < 0) {
    throw std::invalid_argument("Not a hexadecimal colour: \"" + std::string(hex) + "\" (characters " +
                                std::to_string(at) + "-" + std::to_string(at + 1) + ")");
  }
  return static_cast<std::uint8_t>(high * 16 + low);
}

// The %g form drops trailing zeros: 0.5 is written as 0.5, where std::to_string would give
// 0.500000.
std::string GeneralFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The cast to int drops the fraction, so 0.5 becomes 127.5 and then 127. The range is asserted
// first because converting a float that does not fit an int is undefined.
std::uint32_t PackedChannel(float value, int shift) {
  const float scaled = value * 255;
  assert(scaled > -2147483648.0f && scaled < 2147483648.0f && "colour channel out of the packable range");
  return static_cast<std::uint32_t>(static_cast<int>(scaled)) << shift;
}

// A byte of 255 gives exactly 1, but packing loses precision: 0.5 was stored as 127 and comes back
// as about 0.498.
float UnpackedChannel(std::uint32_t bits, int shift) { return static_cast<float>((bits >> shift) & 0xFFu) / 255; }

}  // namespace

void Utils::Log(std::string_view s) {
  if (logging) engine::Log::Info(s);
}

void Utils::Lerp(engine::Component& m, float lerpTime, std::function<void(float)> lerpAction) {
  // The task keeps a reference, not a copy, so that deltaTime() is read afresh on each tick.
  const engine::FrameTime& time = m.runtime().time();
  m.StartTask([&time, lerpTime, lerpAction = std::move(lerpAction), currentLerpTime = 0.0f]() mutable {
    // Ends the task before the division below can see a lerpTime of 0. The negated form also ends
    // it for a NaN, which compares false.
    if (!(currentLerpTime < lerpTime)) return engine::Wait::Done();
    currentLerpTime += time.deltaTime();
    // Capping makes the last fraction exactly 1: with a lerpTime of 1 and ticks of 0.4 the calls
    // get 0.4, 0.8 and 1.
    if (currentLerpTime > lerpTime) currentLerpTime = lerpTime;
    lerpAction(currentLerpTime / lerpTime);
    return engine::Wait::NextFrame();
  });
}

void Utils::WaitAndDo(engine::Component& m, float waitTime, std::function<void()> doAction) {
  CallAfter(m, engine::Wait::Seconds(waitTime), std::move(doAction));
}

void Utils::WaitAFrameAndDo(engine::Component& m, std::function<void()> doAction) {
  CallAfter(m, engine::Wait::NextFrame(), std::move(doAction));
}

void Utils::WaitUntilEndOfFrameAndDo(engine::Component& m, std::function<void()> doAction) {
  CallAfter(m, engine::Wait::EndOfFrame(), std::move(doAction));
}

std::string Utils::ColorToHex(engine::Color32 color) {
  // Six digits and the terminating null; a channel is at most 255, so two digits hold it.
  char text[7];
  std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned{color.r}, unsigned{color.g}, unsigned{color.b});
  return text;
}

engine::Color Utils::HexToColor(std::string_view hex) {
  if (hex.size() != 6) {
    throw std::invalid_argument("A hexadecimal colour has six digits, not " + std::to_string(hex.size()) + ": \"" +
                                std::string(hex) + "\"");
  }
  return engine::Color32{HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), 255}.ToColor();
}

float Utils::ClampAngle(float x) {
  // fmod is exact; adding 360 to a tiny negative remainder can round up to 360 itself.
  float wrapped = std::fmod(x, 360.0f);
  // fmod keeps the sign of x: -90 stays -90 and becomes 270 here, while 450 is already 90.
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// A slot that names the bone with weight 0 is passed over, so a later slot with a real weight for
// it is still found.
float Utils::GetWeight(const engine::BoneWeight& bw, int index) {
  if (bw.boneIndex0 == index && bw.weight0 > 0) return bw.weight0;
  if (bw.boneIndex1 == index && bw.weight1 > 0) return bw.weight1;
  if (bw.boneIndex2 == index && bw.weight2 > 0) return bw.weight2;
  if (bw.boneIndex3 == index && bw.weight3 > 0) return bw.weight3;
  return 0;
}

engine::BoneWeight Utils::SetWeight(engine::BoneWeight bw, int index, float value) {
  // A weight of 0 marks a slot as free, whatever bone it still names.
  const auto fits = [index](int slotIndex, float slotWeight) { return slotIndex == index || slotWeight == 0; };
  if (fits(bw.boneIndex0, bw.weight0)) {
    bw.boneIndex0 = index;
    bw.weight0 = value;
  } else if (fits(bw.boneIndex1, bw.weight1)) {
    bw.boneIndex1 = index;
    bw.weight1 = value;
  } else if (fits(bw.boneIndex2, bw.weight2)) {
    bw.boneIndex2 = index;
    bw.weight2 = value;
  } else if (fits(bw.boneIndex3, bw.weight3)) {
    bw.boneIndex3 = index;
    bw.weight3 = value;
  } else {
    bw.boneIndex0 = index;
    bw.weight0 = value;
  }
  // Scaling also changes the weight just set: a new 0.6 beside a single 0.8 adds up to 1.4, which
  // leaves about 0.429 and 0.571. A sum of 1 or less is left as it is.
  const float sum = bw.weight0 + bw.weight1 + bw.weight2 + bw.weight3;
  if (sum > 1) {
    bw.weight0 /= sum;
    bw.weight1 /= sum;
    bw.weight2 /= sum;
    bw.weight3 /= sum;
  }
  return bw;
}

void Utils::Log(const engine::BoneWeight& bw) {
  engine::Log::Info("Index0: " + std::to_string(bw.boneIndex0) + " Weight0: " + GeneralFloat(bw.weight0) +
                    "\nIndex1: " + std::to_string(bw.boneIndex1) + " Weight1: " + GeneralFloat(bw.weight1) +
                    "\nIndex2: " + std::to_string(bw.boneIndex2) + " Weight2: " + GeneralFloat(bw.weight2) +
                    "\nIndex3: " + std::to_string(bw.boneIndex3) + " Weight3: " + GeneralFloat(bw.weight3));
}

// Starts from an empty mesh, so a field that is not assigned here keeps its default.
engine::Mesh Utils::Clone(const engine::Mesh& m) {
  engine::Mesh copy;
  copy.vertices = m.vertices;
  copy.triangles = m.triangles;
  copy.normals = m.normals;
  copy.bindposes = m.bindposes;
  copy.bounds = m.bounds;
  copy.uv = m.uv;
  copy.uv2 = m.uv2;
  copy.boneWeights = m.boneWeights;
  copy.tangents = m.tangents;
  return copy;
}

engine::BoneWeight Utils::Clone(const engine::BoneWeight& bw) { return bw; }

int Utils::AsInt(engine::Color color) {
  const std::uint32_t packed = PackedChannel(color.r, 24) | PackedChannel(color.g, 16) |
                               PackedChannel(color.b, 8) | PackedChannel(color.a, 0);
  // A red byte of 128 or more sets the top bit and makes the result negative: opaque red packs to
  // 0xFF0000FF, which is -16776961 as an int.
  return static_cast<int>(packed);
}

engine::Color Utils::ColorFromInt(int c) {
  const auto bits = static_cast<std::uint32_t>(c);
  return {UnpackedChannel(bits, 24), UnpackedChannel(bits, 16), UnpackedChannel(bits, 8), UnpackedChannel(bits, 0)};
}

}  // namespace vitrina
