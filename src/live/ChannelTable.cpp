/*
 * Reads the live channel table from JSON text and accepts it whole or not at all. Load and BuiltIn
 * only fetch the text, from a file or from the embedded bytes, and pass it to Parse with a name
 * for messages. Parse checks the shape from the outside in, returning at the first fault with its
 * place, and builds the videos as it goes.
 */
#include "live/ChannelTable.h"

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "live/ChannelsAsset.h"

namespace vitrina {

namespace {

// Lists the expected sizes for the error message: "5, 5, 9, 3, 8, 5".
std::string Sizes() {
  std::string text;
  for (std::size_t size : ChannelTable::kGroupSizes) text += (text.empty() ? "" : ", ") + std::to_string(size);
  return text;
}

// The non-empty string `key` of `channel`, or none with `error` set.
std::optional<std::string> Field(const boost::json::object& channel, const char* key, const std::string& where,
                                 std::string& error) {
  const boost::json::value* value = channel.if_contains(key);
  if (value == nullptr || !value->is_string() || value->as_string().empty()) {
    error = where + " has no \"" + key + "\" text";
    return std::nullopt;
  }
  return std::string(value->as_string());
}

}  // namespace

ChannelTable::Result ChannelTable::Parse(const std::string& text, const std::string& origin) {
  const std::string prefix = "the live channel table " + origin + ": ";
  // With an error code, bad JSON is reported through ec and can be returned as a result instead of
  // thrown.
  boost::system::error_code ec;
  const boost::json::value parsed = boost::json::parse(text, ec);
  if (ec) return {std::nullopt, prefix + "not valid JSON (" + ec.message() + ")"};
  const boost::json::object* top = parsed.if_object();
  const boost::json::value* groups = top != nullptr ? top->if_contains("groups") : nullptr;
  if (groups == nullptr || !groups->is_array()) return {std::nullopt, prefix + "no \"groups\" array"};
  const boost::json::array& list = groups->as_array();
  // Must come before the loop, which uses the group's index to look up its size in kGroupSizes.
  if (list.size() != kGroupSizes.size()) {
    return {std::nullopt, prefix + std::to_string(list.size()) + " groups instead of " + std::to_string(kGroupSizes.size()) +
                              " (of " + Sizes() + " channels)"};
  }
  // Taken once, so all videos of one table carry the same time.
  const store::DateTime built = store::LocalNow();
  std::vector<std::vector<Video>> table;
  for (std::size_t g = 0; g < list.size(); ++g) {
    // Groups and channels are numbered from 0 in messages, so the first channel of the second
    // group is "channel 0 of group 1".
    const std::string group = "group " + std::to_string(g);
    const boost::json::array* channels = list[g].if_array();
    if (channels == nullptr) return {std::nullopt, prefix + group + " is not an array"};
    if (channels->size() != kGroupSizes[g]) {
      return {std::nullopt, prefix + group + " has " + std::to_string(channels->size()) + " channels instead of " +
                                std::to_string(kGroupSizes[g])};
    }
    std::vector<Video>& videos = table.emplace_back();
    for (std::size_t c = 0; c < channels->size(); ++c) {
      const std::string where = "channel " + std::to_string(c) + " of " + group;
      const boost::json::object* channel = (*channels)[c].if_object();
      if (channel == nullptr) return {std::nullopt, prefix + where + " is not an object"};
      std::string error;
      std::optional<std::string> name = Field(*channel, "name", where, error);
      // Each field is read only if the one before it was found. The first failure therefore leaves
      // its message in error and makes image empty, so the single test of image covers all three.
      std::optional<std::string> url = name ? Field(*channel, "url", where, error) : std::nullopt;
      std::optional<std::string> image = url ? Field(*channel, "image", where, error) : std::nullopt;
      if (!image) return {std::nullopt, prefix + error};
      videos.emplace_back(-1, std::move(*name), built, std::move(*url), std::move(*image));
    }
  }
  return {std::move(table), ""};
}

ChannelTable::Result ChannelTable::Load(const std::filesystem::path& file) {
  // Binary mode passes the bytes to the parser as they are, without line-end conversion.
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return {std::nullopt, "the live channel table " + file.string() + " cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

ChannelTable::Result ChannelTable::BuiltIn() {
  const std::span<const unsigned char> bytes = ChannelsAsset();
  return Parse(std::string(bytes.begin(), bytes.end()), "assets/channels.json");
}

}  // namespace vitrina
