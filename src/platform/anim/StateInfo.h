#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/ParameterId.h"

namespace vitrina::anim {

// What an Animator reports about a state of one of its layers.
struct StateInfo {
  std::string name;  // empty when there is no such state (no controller, no transition)
  std::uint32_t nameHash = 0;
  float length = 0;  // seconds
  // Time in the state divided by its length: 0 at its start, 1 at its end; it keeps counting past 1.
  float normalizedTime = 0;
  bool loop = false;

  bool IsName(std::string_view other) const { return !name.empty() && nameHash == HashName(other); }
};

}  // namespace vitrina::anim
