#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/store/Table.h"

namespace vitrina {

// The link that places a video in a category at a position (table "VideoRubricPair"). A link is
// identified by its two ids together; the table holds at most one row per pair, so saving a link
// again replaces it with its new Order. A plain value.
//
// The static operations run on the catalogue store (SQLManager::Instance) and throw when there is none
// or when SQLite fails; nothing here catches. UI thread only.
struct VideoRubricPair {
  VideoRubricPair() = default;
  VideoRubricPair(std::int32_t videoId, std::int32_t rubricId, std::int32_t order);

  std::int32_t VideoId = 0;
  std::int32_t RubricId = 0;
  // 0-based position of the video in the category's content list; lists show ascending Order.
  std::int32_t Order = 0;

  bool operator==(const VideoRubricPair&) const = default;

  static std::vector<VideoRubricPair> GetAll();
  static std::vector<VideoRubricPair> GetVideoPairs(std::int32_t songId);
  static std::vector<VideoRubricPair> GetRubricPairs(std::int32_t rubricId);
  // Where a read of a category's links in stretches goes on. The links come in the order of the
  // table's (RubricId, Order) index: those without an Order first, then by Order.
  struct RubricPairsCursor {
    bool pastNullOrders = false;
    std::int64_t order = std::numeric_limits<std::int64_t>::min();
    std::int64_t rowid = std::numeric_limits<std::int64_t>::min();
  };
  // The next stretch of at most `count` (at least 1) stored links of the category after
  // `cursor`, which moves past them; empty once every link has been read. Together the
  // stretches hold what GetRubricPairs returns, if nothing is written meanwhile.
  static std::vector<VideoRubricPair> GetRubricPairs(std::int32_t rubricId, RubricPairsCursor& cursor, int count);
  // Insert or replace.
  void Save() const;
  static void SaveAll(const std::vector<VideoRubricPair>& pairs);
  static void DeleteAllWithRubric(std::int32_t rubricId);
  // One delete per element, in order, naming both of its ids.
  static void DeleteAll(const std::vector<VideoRubricPair>& pairs);
  static void DeleteAll();
  // The clean-ups of a successful refresh: videos that no link names, and links whose video or
  // category is gone.
  static void DeleteVideosWithoutRubric();
  static void DeletePairsWithoutVideoOrRubric();
  // The same clean-ups over one stretch of the table: about `count` rows (at least 1) after the
  // video Id `after`, in video Id order (a video's links all fall in one stretch). Each reads the
  // stretch's ids from the two tables side by side, in key order, and deletes one by one what
  // they do not match. Return the stretch's last video Id, from which the next stretch goes on,
  // or none when the stretch reached the end of the table. Together the stretches delete what
  // one call deletes.
  static std::optional<std::int64_t> DeleteVideosWithoutRubric(std::int64_t after, int count);
  static std::optional<std::int64_t> DeletePairsWithoutVideoOrRubric(std::int64_t after, int count);
  // Whether the store holds any video or any link at all.
  static bool AnyVideoOrLink();
};

}  // namespace vitrina

template <>
struct vitrina::store::Table<vitrina::VideoRubricPair> {
  static constexpr const char* name = "VideoRubricPair";
  static constexpr auto columns = std::make_tuple(Column("VideoId", &VideoRubricPair::VideoId),
                                                  Column("RubricId", &VideoRubricPair::RubricId),
                                                  Column("Order", &VideoRubricPair::Order));
};
