/*
 * Runs the SQL behind the video-to-category links and the clean-ups of videos and links that have
 * lost their counterpart. Saves go through the store's insert-or-update, and everything else is a
 * statement on its database. Whole-table operations have counterparts that work in stretches and
 * keep no state between calls: the caller carries the position, as a cursor or as the last video
 * Id returned. No transaction is opened here, so grouping several statements is up to the caller.
 */
#include "catalogue/store/VideoRubricPair.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "catalogue/store/SQLManager.h"
#include "platform/store/Database.h"

namespace vitrina {

VideoRubricPair::VideoRubricPair(std::int32_t videoId, std::int32_t rubricId, std::int32_t order)
    : VideoId(videoId), RubricId(rubricId), Order(order) {}

std::vector<VideoRubricPair> VideoRubricPair::GetAll() {
  return SQLManager::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\"");
}

// The statement has no ORDER BY, so callers must not rely on the order of the links.
std::vector<VideoRubricPair> VideoRubricPair::GetVideoPairs(std::int32_t songId) {
  return SQLManager::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\" WHERE \"VideoId\" = ?", songId);
}

std::vector<VideoRubricPair> VideoRubricPair::GetRubricPairs(std::int32_t rubricId) {
  return SQLManager::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\" WHERE \"RubricId\" = ?",
                                                         rubricId);
}

namespace {

// A stored link with the keys of its place in the (RubricId, Order) index.
struct IndexedLink {
  std::int64_t rowid = 0;
  std::int32_t VideoId = 0;
  std::int32_t RubricId = 0;
  std::int64_t Order = 0;
};

}  // namespace
}  // namespace vitrina

// A second mapping of the links' table, used only by the stretched read, which needs the rowid to
// resume between links of equal Order. It has to stand before the first Query<IndexedLink>.
template <>
struct vitrina::store::Table<vitrina::IndexedLink> {
  static constexpr const char* name = "VideoRubricPair";
  static constexpr auto columns =
      std::make_tuple(store::Column("rowid", &IndexedLink::rowid), store::Column("VideoId", &IndexedLink::VideoId),
                      store::Column("RubricId", &IndexedLink::RubricId), store::Column("Order", &IndexedLink::Order));
};

namespace vitrina {

// Reads in two phases, because a NULL Order never satisfies the comparison of the second query. A
// stretch shorter than `count` is not the end: the last links without an Order come back alone,
// and those with one start at the next call. Only an empty result means the category is finished.
std::vector<VideoRubricPair> VideoRubricPair::GetRubricPairs(std::int32_t rubricId, RubricPairsCursor& cursor, int count) {
  store::Database& database = SQLManager::Store().database();
  const int limit = std::max(count, 1);
  std::vector<VideoRubricPair> pairs;
  if (!cursor.pastNullOrders) {
    for (const IndexedLink& link : database.Query<IndexedLink>(
             "SELECT rowid, \"VideoId\", \"RubricId\" FROM \"VideoRubricPair\" WHERE \"RubricId\" = ? AND \"Order\" IS NULL "
             "AND rowid > ? ORDER BY rowid LIMIT ?",
             rubricId, cursor.rowid, limit)) {
      // A link without an Order is handed out with position 0.
      pairs.emplace_back(link.VideoId, link.RubricId, 0);
      cursor.rowid = link.rowid;
    }
    if (!pairs.empty()) return pairs;
    cursor.pastNullOrders = true;
    // The rowid reached among the links without an Order means nothing in the second phase, so it
    // goes back to the minimum.
    cursor.rowid = std::numeric_limits<std::int64_t>::min();
  }
  // Comparing the pair (Order, rowid) keeps links that share an Order from being lost between
  // stretches: after Order 4, rowid 10, the next may be Order 4, rowid 12.
  for (const IndexedLink& link : database.Query<IndexedLink>(
           "SELECT rowid, \"VideoId\", \"RubricId\", \"Order\" FROM \"VideoRubricPair\" WHERE \"RubricId\" = ? AND "
           "(\"Order\", rowid) > (?, ?) ORDER BY \"Order\", rowid LIMIT ?",
           rubricId, cursor.order, cursor.rowid, limit)) {
    pairs.emplace_back(link.VideoId, link.RubricId, static_cast<std::int32_t>(link.Order));
    cursor.order = link.Order;
    cursor.rowid = link.rowid;
  }
  return pairs;
}

void VideoRubricPair::Save() const { SQLManager::Store().InsertOrUpdate(*this); }

void VideoRubricPair::SaveAll(const std::vector<VideoRubricPair>& pairs) { SQLManager::Store().InsertOrUpdateAll(pairs); }

void VideoRubricPair::DeleteAllWithRubric(std::int32_t rubricId) {
  SQLManager::Store().database().Execute("DELETE FROM \"VideoRubricPair\" WHERE \"RubricId\" = ?", rubricId);
}

void VideoRubricPair::DeleteAll(const std::vector<VideoRubricPair>& pairs) {
  store::Database& database = SQLManager::Store().database();
  // If a delete throws, those before it stay done unless the caller has a transaction open.
  for (const VideoRubricPair& pair : pairs) {
    database.Execute("DELETE FROM \"VideoRubricPair\" WHERE \"VideoId\" = ? AND \"RubricId\" = ?", pair.VideoId,
                     pair.RubricId);
  }
}

void VideoRubricPair::DeleteAll() { SQLManager::Store().database().Execute("DELETE FROM \"VideoRubricPair\""); }

// A link counts here even when its category is gone. A video whose only link names a deleted
// category therefore goes only if DeletePairsWithoutVideoOrRubric ran first.
void VideoRubricPair::DeleteVideosWithoutRubric() {
  SQLManager::Store().database().Execute("DELETE FROM \"Video\" WHERE Id NOT IN (SELECT \"VideoId\" FROM \"VideoRubricPair\")");
}

// With an empty "Rubric" table every link qualifies and is deleted.
void VideoRubricPair::DeletePairsWithoutVideoOrRubric() {
  SQLManager::Store().database().Execute(
      "DELETE FROM \"VideoRubricPair\" WHERE VideoId NOT IN (SELECT \"Id\" FROM \"Video\")OR RubricId NOT IN (SELECT "
      "\"Id\" FROM \"Rubric\")");
}

// `after` is exclusive, so the first call needs a value below the smallest Id. Going on by Id
// rather than by row offset means that rows deleted in one stretch do not shift the next.
std::optional<std::int64_t> VideoRubricPair::DeleteVideosWithoutRubric(std::int64_t after, int count) {
  store::Database& database = SQLManager::Store().database();
  const std::vector<std::int64_t> videos = database.QueryColumn<std::int64_t>(
      "SELECT \"Id\" FROM \"Video\" WHERE \"Id\" > ? ORDER BY \"Id\" LIMIT ?", after, std::max(count, 1));
  if (videos.empty()) return std::nullopt;
  // Fewer rows than asked for means the end. When exactly `count` rows were left, the end shows
  // only in the next call, which finds nothing.
  const std::optional<std::int64_t> last =
      videos.size() < static_cast<std::size_t>(std::max(count, 1)) ? std::nullopt : std::optional(videos.back());
  // The linked video ids of the stretch, in order, through the links' unique index.
  const std::vector<std::int64_t> linked = database.QueryColumn<std::int64_t>(
      "SELECT \"VideoId\" FROM \"VideoRubricPair\" WHERE \"VideoId\" > ? AND \"VideoId\" <= ? ORDER BY \"VideoId\"",
      after, videos.back());
  std::size_t l = 0;
  // Both lists ascend, so one pass compares them. With videos 3, 5, 8 and linked ids 3, 3, 8, the
  // index stops at 8 when 5 is checked, and only 5 is deleted.
  for (const std::int64_t id : videos) {
    while (l < linked.size() && linked[l] < id) ++l;
    if (l == linked.size() || linked[l] != id) database.Execute("DELETE FROM \"Video\" WHERE \"Id\" = ?", id);
  }
  return last;
}

std::optional<std::int64_t> VideoRubricPair::DeletePairsWithoutVideoOrRubric(std::int64_t after, int count) {
  store::Database& database = SQLManager::Store().database();
  // One row more than the stretch is read, to tell whether the table goes on.
  const int limit = std::max(count, 1) + 1;
  std::vector<VideoRubricPair> pairs = database.Query<VideoRubricPair>(
      "SELECT \"VideoId\", \"RubricId\" FROM \"VideoRubricPair\" WHERE \"VideoId\" > ? ORDER BY \"VideoId\", \"RubricId\" "
      "LIMIT ?",
      after, limit);
  if (pairs.empty()) return std::nullopt;
  std::optional<std::int64_t> last;
  if (pairs.size() == static_cast<std::size_t>(limit)) {
    // The read went past the stretch: the links of its last video go to the next stretch, or,
    // when they are all it read, make the stretch whole.
    const std::int32_t cut = pairs.back().VideoId;
    const auto first_cut = std::find_if(pairs.begin(), pairs.end(), [&](const VideoRubricPair& p) { return p.VideoId == cut; });
    // With `count` 3, four rows of videos 1, 1, 2, 2 are cut back to the links of video 1, and the
    // next stretch starts after 1. Four rows of video 7 alone leave nothing to cut back to, so all
    // links of 7 are read, however many there are.
    if (first_cut != pairs.begin()) {
      pairs.erase(first_cut, pairs.end());
    } else {
      pairs = database.Query<VideoRubricPair>(
          "SELECT \"VideoId\", \"RubricId\" FROM \"VideoRubricPair\" WHERE \"VideoId\" = ? ORDER BY \"RubricId\"", cut);
    }
    last = pairs.back().VideoId;
  }
  const std::vector<std::int64_t> videos = database.QueryColumn<std::int64_t>(
      "SELECT \"Id\" FROM \"Video\" WHERE \"Id\" > ? AND \"Id\" <= ? ORDER BY \"Id\"", after,
      static_cast<std::int64_t>(pairs.back().VideoId));
  const std::vector<std::int64_t> rubrics = database.QueryColumn<std::int64_t>("SELECT \"Id\" FROM \"Rubric\"");
  std::vector<VideoRubricPair> orphans;
  std::size_t v = 0;
  for (const VideoRubricPair& pair : pairs) {
    while (v < videos.size() && videos[v] < pair.VideoId) ++v;
    const bool has_video = v < videos.size() && videos[v] == pair.VideoId;
    const bool has_rubric = std::find(rubrics.begin(), rubrics.end(), pair.RubricId) != rubrics.end();
    // Orphans are gathered first and deleted together once the whole stretch has been compared.
    if (!has_video || !has_rubric) orphans.push_back(pair);
  }
  DeleteAll(orphans);
  return last;
}

// Each EXISTS needs only one row, so the check stays cheap on large tables.
bool VideoRubricPair::AnyVideoOrLink() {
  return SQLManager::Store()
      .database()
      .ExecuteScalar<std::int32_t>(
          "SELECT EXISTS (SELECT 1 FROM \"Video\") OR EXISTS (SELECT 1 FROM \"VideoRubricPair\")")
      .value_or(0) != 0;
}

}  // namespace vitrina
