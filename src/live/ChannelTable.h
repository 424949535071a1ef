#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/store/Video.h"

namespace vitrina {

// The live channel table, deployment data: a JSON object {"groups": [[{"name", "url", "image"},
// ...], ...]} of six groups of 5, 5, 9, 3, 8 and 5 channels, each a playlist address and a picture
// address with a display name. Every channel becomes a Video with Id -1 stamped with the time of
// reading. Any call, any thread; it touches no store.
class ChannelTable {
 public:
  static constexpr std::array<std::size_t, 6> kGroupSizes = {5, 5, 9, 3, 8, 5};

  struct Result {
    std::optional<std::vector<std::vector<Video>>> groups;  // empty when the table is unusable
    std::string error;                                       // why, naming the table's origin
  };

  // The table of `text`; `origin` names it in the error. Anything but the shape above (not JSON,
  // another number of groups or channels, a missing or empty field, a field that is not a string)
  // is an error that says what is wrong and where.
  static Result Parse(const std::string& text, const std::string& origin);
  // The table in `file`; a file that cannot be read is an error naming it.
  static Result Load(const std::filesystem::path& file);
  // The table shipped with the app (assets/channels.json, built in).
  static Result BuiltIn();
};

}  // namespace vitrina
