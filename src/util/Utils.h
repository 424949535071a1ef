#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/BoneWeight.h"
#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Mesh.h"

namespace vitrina {

namespace engine {
class Component;
}

// Shared helpers: deferred callbacks on a host component's frame-loop tasks, an interpolation
// ticker, and small conversions. All static; UI thread only.
class Utils {
 public:
  Utils() = delete;

  // Gate for Log(string). True from the start.
  static inline bool logging = true;

  // Writes `s` to the debug log at the information level when `logging` is true.
  static void Log(std::string_view s);

  // Calls `lerpAction` once a frame with the elapsed fraction of `lerpTime` scaled seconds, linear,
  // rising to exactly 1. The first call is made inside this call, with the last frame's duration;
  // the routine ends on the frame after the call with 1. A `lerpTime` of 0 or less never calls.
  // The routine ends uncalled when `m` is disabled or destroyed, and does not start on a host
  // whose element is inactive.
  static void Lerp(engine::Component& m, float lerpTime, std::function<void(float)> lerpAction);

  // The deferred calls below never call `doAction` inside the call. Each calls it once, on the
  // UI thread, unless `m` is disabled or destroyed first; they do not start on a host whose
  // element is inactive.
  //
  // After `waitTime` scaled seconds, and no earlier than the next frame.
  static void WaitAndDo(engine::Component& m, float waitTime, std::function<void()> doAction);
  // In the task phase of the next frame.
  static void WaitAFrameAndDo(engine::Component& m, std::function<void()> doAction);
  // At the end of the current frame, after drawing; called outside a frame, at the end of the next.
  static void WaitUntilEndOfFrameAndDo(engine::Component& m, std::function<void()> doAction);

  // True when one of `possibles` equals `value`.
  template <typename T, typename... Possibles>
    requires(std::same_as<T, Possibles> && ...)
  static bool IsIn(const T& value, const Possibles&... possibles) {
    return ((value == possibles) || ...);
  }

  // Red, green and blue as six upper-case hexadecimal digits, no prefix, no alpha.
  static std::string ColorToHex(engine::Color32 color);
  // Reads exactly six hexadecimal digits (either case) as red, green and blue; alpha is 1.
  // Throws std::invalid_argument for anything else: another length (a longer string is not
  // cut short), a non-hexadecimal character, a leading "#".
  static engine::Color HexToColor(std::string_view hex);

  // x - floor(x / 360) * 360: the angle wrapped into [0, 360), never 360 itself (a tiny negative
  // angle gives 0).
  static float ClampAngle(float x);

  // The weight of the first slot (0 to 3) holding bone `index` with a weight above 0; 0 when none.
  static float GetWeight(const engine::BoneWeight& bw, int index);
  // A copy of `bw` with bone `index` at `value`, in the first slot that holds `index` or has weight
  // 0 (slot 0 when none does); when the four weights then add up to more than 1 they are scaled to
  // add up to 1.
  static engine::BoneWeight SetWeight(engine::BoneWeight bw, int index, float value);
  // Writes the four slots to the debug log as four lines, whatever `logging` holds. Weights are
  // written in the %g form.
  static void Log(const engine::BoneWeight& bw);

  // A new mesh with `m`'s vertices, triangles, normals, bind poses, bounds, uv, uv2, bone weights
  // and tangents. Vertex colours are not copied.
  static engine::Mesh Clone(const engine::Mesh& m);
  static engine::BoneWeight Clone(const engine::BoneWeight& bw);

  // Packs trunc(channel * 255) as red in bits 24-31, green 16-23, blue 8-15, alpha 0-7. Channels
  // are expected in 0..1 and are neither clamped nor masked: a value outside spills into the
  // neighbouring bits. NOTE: a channel whose value * 255 does not fit an int is a caller error.
  static int AsInt(engine::Color color);
  // Unpacks what AsInt packs, each byte divided by 255.
  static engine::Color ColorFromInt(int c);
};

}  // namespace vitrina
