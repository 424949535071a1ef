/*
 * Turns the texts of content items and category entries into Video and Rubric records. An item
 * takes one path whichever form it arrives in: the VideoJson overload picks the cover and the
 * third version's stream, then hands views of them to the ContentItemFields overload, which
 * decides whether the item is kept. Malformed numbers throw, while malformed dates fall back to
 * the minimum date.
 */
#include "catalogue/wire/ContentMapping.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/store/DateTime.h"

namespace vitrina {

namespace {

constexpr std::string_view kCoverPreferred = "/grey/800x452/";
constexpr std::string_view kCoverFamily = "/grey/";

store::DateTime ParseDateOrMin(std::string_view text) {
  return store::ParseDateTime(text).value_or(store::MinDateTime());
}

// Where `marker` ("/...") first occurs in `url` at or after `from`. It looks for the marker past
// its slash, since an address has far fewer of the next letter than of slashes.
std::size_t FindMarker(std::string_view url, std::string_view marker, std::size_t from) {
  // Searching from `from` + 1 keeps url[at - 1] in range and at or after `from`. In "a/grey/b" the
  // tail "grey/" is found at 2, the slash before it matches, and the result is 1.
  const std::string_view tail = marker.substr(1);
  for (std::size_t at = url.find(tail, from + 1); at != std::string_view::npos; at = url.find(tail, at + 1)) {
    if (url[at - 1] == marker[0]) return at - 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::int32_t ParseDecimalId(std::string_view text, std::string_view what) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The stop check rejects trailing text: "12a" parses as 12 but stops at the "a". Leading spaces
  // and a plus sign are refused too, while a minus sign is accepted.
  if (text.empty() || error != std::errc() || stop != end) {
    throw std::invalid_argument(std::string(what) + " \"" + std::string(text) + "\" is not a 32-bit integer");
  }
  return value;
}

bool CoverChoice::Offer(std::string_view url) {
  if (rank_ == 0) return false;
  // The preferred marker starts with the family's, so a url without the family has neither.
  const std::size_t family = FindMarker(url, kCoverFamily, 0);
  // Lower ranks are better: 0 preferred size, 1 family, 2 any other. The preferred marker cannot
  // occur before the first family marker, so the search starts there.
  const int rank = family == std::string_view::npos ? 2 : FindMarker(url, kCoverPreferred, family) != std::string_view::npos ? 0 : 1;
  // An equal rank is refused, which keeps the first of its kind. Offered ranks 2, 1, 1, 0 are
  // answered true, false for the second 1, and true for the others.
  if (rank >= rank_) return false;
  rank_ = rank;
  return true;
}

store::DateTime ContentDates::Memo::Read(std::string_view date) {
  // `set` keeps an empty first date from passing for one already read. A text that failed to parse
  // is remembered as well, with the minimum date.
  if (!set || date != text) {
    value = ParseDateOrMin(date);
    text.assign(date);
    set = true;
  }
  return value;
}

store::DateTime ContentDates::Later(std::string_view contentDate, std::string_view campaignDate) {
  const store::DateTime content = content_.Read(contentDate);
  const store::DateTime campaign = campaign_.Read(campaignDate);
  return content > campaign ? content : campaign;
}

std::optional<Video> MapContentItem(const ContentItemFields& item, std::int32_t rubricId, std::int32_t position,
                                    ContentDates& dates) {
  // This check comes first, so a skipped item never throws, even with a malformed id or no cover.
  if (item.versions < 3) return std::nullopt;
  const std::int32_t id = ParseDecimalId(item.id, "ctt_id");
  if (!item.cover) throw std::runtime_error("content item " + std::string(item.id) + " has no cover picture");
  const store::DateTime date = dates.Later(item.contentDate, item.campaignDate);

  Video video(id, std::string(item.title), date, std::string(item.stream), std::string(*item.cover));
  video.Pairs = std::vector<VideoRubricPair>{VideoRubricPair(id, rubricId, position)};
  return video;
}

std::optional<Video> MapContentItem(const VideoJson& item, std::int32_t rubricId, std::int32_t position) {
  ContentItemFields fields{item.ctt_id, item.ctt_label, item.ctt_upd_date, item.cmp_upd_date, item.vod_version.size(), {}, {}};
  // Index 2 exists only from three versions on; with fewer, the stream stays empty and the item is
  // skipped.
  if (fields.versions >= 3) fields.stream = item.vod_version[2].v_url;
  CoverChoice choice;
  for (const std::string& url : item.ctt_cover_url) {
    if (choice.Offer(url)) fields.cover = url;
  }
  // The memo lives for this one call, so nothing is remembered from item to item here.
  ContentDates dates;
  return MapContentItem(fields, rubricId, position, dates);
}

std::vector<Rubric> MapRubrics(const RubricApiResponse& reply) {
  std::vector<Rubric> rubrics;
  if (!reply.data.data) return rubrics;
  rubrics.reserve(reply.data.data->size());
  // One malformed id or order throws out of the loop, and no part of the list is returned.
  for (const RubricJson& entry : *reply.data.data) {
    const store::DateTime date = ParseDateOrMin(entry.rub_upd_date);
    const std::int32_t id = ParseDecimalId(entry.rub_id, "rub_id");
    const std::int32_t order = ParseDecimalId(entry.rub_cmp_order, "rub_cmp_order");
    rubrics.emplace_back(id, entry.rub_label, order, date);
  }
  return rubrics;
}

}  // namespace vitrina
