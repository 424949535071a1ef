/*
 * Maps one decoded list item to a Video: the dates are parsed, a cover is chosen, and the record
 * is built with its rubric link. The version count is tested before the id or the cover is judged,
 * so a skipped item cannot fail for either. No state is kept between calls.
 */
#include "catalogue/ContentMapping.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/store/DateTime.h"

namespace vitrina {

namespace {

constexpr const char* kCoverPreferred = "/grey/800x452/";
constexpr const char* kCoverFamily = "/grey/";

store::DateTime ParseDateOrMin(const std::string& text) {
  return store::ParseDateTime(text).value_or(store::MinDateTime());
}

}  // namespace

std::int32_t ParseDecimalId(const std::string& text, std::string_view what) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit: "12a" gives 12 with `stop` before
  // `end`, and that comparison rejects it.
  if (text.empty() || error != std::errc() || stop != end) {
    throw std::invalid_argument(std::string(what) + " \"" + text + "\" is not a 32-bit integer");
  }
  return value;
}

std::optional<Video> MapContentItem(const VideoJson& item, std::int32_t rubricId, std::int32_t position) {
  const store::DateTime contentDate = ParseDateOrMin(item.ctt_upd_date);
  const store::DateTime campaignDate = ParseDateOrMin(item.cmp_upd_date);
  if (item.vod_version.size() < 3) return std::nullopt;

  const std::string* cover = nullptr;
  // One full search per marker, so a picture with the preferred marker wins even when one of the
  // wider family comes earlier.
  for (const char* marker : {kCoverPreferred, kCoverFamily}) {
    const auto found = std::find_if(item.ctt_cover_url.begin(), item.ctt_cover_url.end(),
                                    [&](const std::string& url) { return url.find(marker) != std::string::npos; });
    if (found != item.ctt_cover_url.end()) {
      cover = &*found;
      break;
    }
  }
  if (cover == nullptr && !item.ctt_cover_url.empty()) cover = &item.ctt_cover_url.front();

  const std::int32_t id = ParseDecimalId(item.ctt_id, "ctt_id");
  const store::DateTime date = contentDate > campaignDate ? contentDate : campaignDate;
  const std::string& videoUrl = item.vod_version[2].v_url;
  if (cover == nullptr) throw std::runtime_error("content item " + item.ctt_id + " has no cover picture");

  Video video(id, item.ctt_label, date, videoUrl, *cover);
  video.Pairs = std::vector<VideoRubricPair>{VideoRubricPair(id, rubricId, position)};
  return video;
}

}  // namespace vitrina
