/*
 * Stores the links between videos and rubrics and removes rows left without a partner. The calls
 * go through the store that BBDD::Store gives and open no transaction of their own, so a caller
 * that needs several to succeed or fail together must hold one around them. Each cleanup comes in
 * two forms: over the whole table, or over a bounded stretch of keys that a caller repeats to
 * spread the work.
 */
#include "catalogue/VideoRubricPair.h"

#include <limits>

#include "catalogue/BBDD.h"
#include "catalogue/SQLManager.h"
#include "platform/store/Database.h"

namespace vitrina {

VideoRubricPair::VideoRubricPair(std::int32_t videoId, std::int32_t rubricId, std::int32_t order)
    : VideoId(videoId), RubricId(rubricId), Order(order) {}

// The queries here name no sort order, so a caller that depends on the position must sort by Order
// itself.
std::vector<VideoRubricPair> VideoRubricPair::GetAll() {
  return BBDD::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\"");
}

std::vector<VideoRubricPair> VideoRubricPair::GetVideoPairs(std::int32_t songId) {
  return BBDD::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\" WHERE \"VideoId\" = ?", songId);
}

std::vector<VideoRubricPair> VideoRubricPair::GetRubricPairs(std::int32_t rubricId) {
  return BBDD::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\" WHERE \"RubricId\" = ?",
                                                         rubricId);
}

void VideoRubricPair::Save() const { BBDD::Store().InsertOrUpdate(*this); }

void VideoRubricPair::SaveAll(const std::vector<VideoRubricPair>& pairs) { BBDD::Store().InsertOrUpdateAll(pairs); }

void VideoRubricPair::DeleteAllWithRubric(std::int32_t rubricId) {
  BBDD::Store().database().Execute("DELETE FROM \"VideoRubricPair\" WHERE \"RubricId\" = ?", rubricId);
}

// Matches rows by both ids and ignores Order; a pair that has no row deletes nothing.
void VideoRubricPair::DeleteAll(const std::vector<VideoRubricPair>& pairs) {
  store::Database& database = BBDD::Store().database();
  for (const VideoRubricPair& pair : pairs) {
    database.Execute("DELETE FROM \"VideoRubricPair\" WHERE \"VideoId\" = ? AND \"RubricId\" = ?", pair.VideoId,
                     pair.RubricId);
  }
}

void VideoRubricPair::DeleteAll() { BBDD::Store().database().Execute("DELETE FROM \"VideoRubricPair\""); }

// With no pairs stored, this empties the video table.
void VideoRubricPair::DeleteVideosWithoutRubric() {
  BBDD::Store().database().Execute("DELETE FROM \"Video\" WHERE Id NOT IN (SELECT \"VideoId\" FROM \"VideoRubricPair\")");
}

// Can leave videos without a pair, so when both cleanups are wanted, this one goes before
// DeleteVideosWithoutRubric.
void VideoRubricPair::DeletePairsWithoutVideoOrRubric() {
  BBDD::Store().database().Execute(
      "DELETE FROM \"VideoRubricPair\" WHERE VideoId NOT IN (SELECT \"Id\" FROM \"Video\")OR RubricId NOT IN (SELECT "
      "\"Id\" FROM \"Rubric\")");
}

// Handles the next `count` ids above `after` and returns the last of them, to be passed as the
// next `after`; no value means the end was reached. With ids 3, 5, 8, 9 and a count of 3, a start
// at 0 covers 3 to 8 and returns 8; the next call finds no third row, covers 9 and returns none.
std::optional<std::int64_t> VideoRubricPair::DeleteVideosWithoutRubric(std::int64_t after, int count) {
  store::Database& database = BBDD::Store().database();
  // The stretch's last key when the stretch is full; without one, the stretch is the rest.
  const std::optional<std::int64_t> last = database.ExecuteScalar<std::int64_t>(
      "SELECT \"Id\" FROM \"Video\" WHERE \"Id\" > ? ORDER BY \"Id\" LIMIT 1 OFFSET ?", after, count - 1);
  database.Execute(
      "DELETE FROM \"Video\" WHERE \"Id\" > ? AND \"Id\" <= ? AND NOT EXISTS (SELECT 1 FROM \"VideoRubricPair\" "
      "WHERE \"VideoRubricPair\".\"VideoId\" = \"Video\".\"Id\")",
      after, last.value_or(std::numeric_limits<std::int64_t>::max()));
  return last;
}

std::optional<std::int64_t> VideoRubricPair::DeletePairsWithoutVideoOrRubric(std::int64_t after, int count) {
  store::Database& database = BBDD::Store().database();
  // Walks by rowid in the same way. The boundary is found before the delete, which would shift the
  // rows that the offset counts.
  const std::optional<std::int64_t> last = database.ExecuteScalar<std::int64_t>(
      "SELECT rowid FROM \"VideoRubricPair\" WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET ?", after, count - 1);
  database.Execute(
      "DELETE FROM \"VideoRubricPair\" WHERE rowid > ? AND rowid <= ? AND (NOT EXISTS (SELECT 1 FROM \"Video\" WHERE "
      "\"Video\".\"Id\" = \"VideoRubricPair\".\"VideoId\") OR NOT EXISTS (SELECT 1 FROM \"Rubric\" WHERE "
      "\"Rubric\".\"Id\" = \"VideoRubricPair\".\"RubricId\"))",
      after, last.value_or(std::numeric_limits<std::int64_t>::max()));
  return last;
}

}  // namespace vitrina
