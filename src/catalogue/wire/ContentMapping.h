#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/wire/RubricApiResponse.h"
#include "catalogue/wire/VideoJson.h"
#include "platform/store/DateTime.h"

namespace vitrina {

// Turning content list items, and the entries of the category list, into records. The functions
// depend on their arguments alone and run on any thread (the refresh runs them on a worker while
// the reply arrives); a CoverChoice or a ContentDates is used by one thread at a time.

// `text` as a 32-bit decimal integer. Throws std::invalid_argument naming `what`.
std::int32_t ParseDecimalId(std::string_view text, std::string_view what);

// Chooses an item's picture among its covers, offered one by one in the item's order: the first
// containing "/grey/800x452/", else the first containing "/grey/", else the first.
class CoverChoice {
 public:
  // True when `url` becomes the choice, replacing the one before; the caller keeps the text.
  bool Offer(std::string_view url);
  // No cover has been offered since the last Reset.
  bool Empty() const { return rank_ == kNone; }
  void Reset() { rank_ = kNone; }

 private:
  static constexpr int kNone = 3;
  int rank_ = kNone;
};

// Reads the dates of a reply's items: the later of an item's two dates, a date that does not parse
// counting as the minimum date. It remembers the last text of each of the two and its value, since
// the items of a reply mostly share their campaign's date. Not thread-safe; one per reader.
class ContentDates {
 public:
  store::DateTime Later(std::string_view contentDate, std::string_view campaignDate);

 private:
  struct Memo {
    std::string text;
    store::DateTime value = store::MinDateTime();
    bool set = false;
    store::DateTime Read(std::string_view date);
  };
  Memo content_;
  Memo campaign_;
};

// What the mapping reads of one item, as views of texts that outlive the call. `stream` is the
// third version's address when there are three versions or more; `cover` is the choice of a
// CoverChoice over the item's covers, none when it has none.
struct ContentItemFields {
  std::string_view id;            // ctt_id
  std::string_view title;         // ctt_label
  std::string_view contentDate;   // ctt_upd_date
  std::string_view campaignDate;  // cmp_upd_date
  std::size_t versions = 0;       // the number of vod_version entries
  std::string_view stream;
  std::optional<std::string_view> cover;
};

// The video of the item at `position` of category `rubricId`'s reply, with its one link
// (rubricId, position); none when the item has fewer than three versions (it is skipped, and its
// position stays counted). The video's date is the later of the item's two dates, read with
// `dates`; its stream is the third version's; its picture the cover that CoverChoice picks.
// Throws std::invalid_argument for an id that is not a 32-bit integer and std::runtime_error for
// a kept item without covers.
std::optional<Video> MapContentItem(const ContentItemFields& item, std::int32_t rubricId, std::int32_t position,
                                    ContentDates& dates);

// The same mapping of an item read whole into its record.
std::optional<Video> MapContentItem(const VideoJson& item, std::int32_t rubricId, std::int32_t position);

// The categories of a category list reply, in reply order; none when it has no list. A category's
// date is its rub_upd_date, the minimum date when that does not parse. Throws
// std::invalid_argument for an id or an order that is not a 32-bit integer.
std::vector<Rubric> MapRubrics(const RubricApiResponse& reply);

}  // namespace vitrina
