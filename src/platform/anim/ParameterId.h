#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vitrina::anim {

// The hash by which animation parameters and states are addressed: 32-bit FNV-1a over the
// name's bytes.
constexpr std::uint32_t HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// A parameter name hashed once. Keep one as a constant where a name is used often
// (`static const anim::ParameterId kShow{"show"};`); a name passed as text is hashed at each call.
// The name is kept only for log messages.
class ParameterId {
 public:
  ParameterId(std::string_view name) : name_(name), hash_(HashName(name)) {}
  ParameterId(const char* name) : ParameterId(std::string_view(name)) {}
  ParameterId(const std::string& name) : ParameterId(std::string_view(name)) {}

  std::uint32_t hash() const { return hash_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::uint32_t hash_;
};

}  // namespace vitrina::anim
