/*
 * Turns requests about videos into SQL on the connection of the catalogue store, with rows mapped
 * through Table<Video>. Pairs is not a column, so reads leave it absent until FillRubrics loads it
 * with a second query; Save and SaveAll then write the links from it. No method here begins a
 * transaction: a caller whose writes must stand or fall together begins one on the store first.
 */
#include "catalogue/Video.h"

#include <stdexcept>

#include "catalogue/BBDD.h"
#include "catalogue/IdList.h"
#include "catalogue/SQLManager.h"
#include "platform/store/Database.h"

namespace vitrina {

Video::Video(std::int32_t id, std::string title, store::DateTime updateDate, std::string videoUrl, std::string imageUrl)
    : Id(id), Title(std::move(title)), UpdateDate(updateDate), VideoUrl(std::move(videoUrl)), ImageUrl(std::move(imageUrl)) {}

std::vector<Video> Video::GetAll() { return BBDD::Store().database().Query<Video>("SELECT * FROM \"Video\""); }

std::vector<Video> Video::GetAllFromRubric(std::int32_t rubricId) {
  return BBDD::Store().database().Query<Video>(
      "SELECT * FROM \"Video\" WHERE Id IN (SELECT \"VideoId\" FROM \"VideoRubricPair\" WHERE \"RubricId\" = ?)", rubricId);
}

std::vector<Video> Video::GetAllFromRubricOrdered(std::int32_t rubricId) {
  // Selects the video's columns alone; the link's Order serves the sort and has no place in a
  // Video.
  return BBDD::Store().database().Query<Video>(
      "SELECT \"Video\".* FROM \"Video\" INNER JOIN \"VideoRubricPair\" ON \"Video\".\"Id\" = "
      "\"VideoRubricPair\".\"VideoId\" WHERE \"VideoRubricPair\".\"RubricId\" = ? ORDER BY \"VideoRubricPair\".\"Order\" "
      "ASC",
      rubricId);
}

void Video::FillRubrics() {
  Pairs = BBDD::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\" WHERE \"VideoId\" = ?", Id);
}

std::optional<Video> Video::Get(std::int32_t id) { return BBDD::Store().database().Get<Video>(id); }

std::vector<Video> Video::GetList(const std::vector<std::int32_t>& ids) {
  if (ids.empty()) return {};
  return BBDD::Store().database().Query<Video>("SELECT * FROM \"Video\" WHERE \"Id\" IN (" + IdList(ids) + ")");
}

void Video::Save() const {
  SQLManager& store = BBDD::Store();
  store.InsertOrUpdate(*this);
  // Links stored earlier but missing from Pairs stay in the table, since a replace touches rows
  // with a matching key only.
  if (Pairs) store.InsertOrUpdateAll(*Pairs);
}

void Video::SaveAll(const std::vector<Video>& songs) {
  SQLManager& store = BBDD::Store();
  store.InsertOrUpdateAll(songs);
  for (const Video& song : songs) {
    // Found only after the videos are written, so undoing those rows takes a rollback of the
    // caller's transaction.
    if (!song.Pairs) {
      throw std::invalid_argument("Video.SaveAll: video " + std::to_string(song.Id) + " has no Pairs");
    }
    store.InsertOrUpdateAll(*song.Pairs);
  }
}

void Video::DeleteAll(const std::vector<std::int32_t>& ids) {
  store::Database& database = BBDD::Store().database();
  const std::string list = IdList(ids);
  database.Execute("DELETE FROM \"Video\" WHERE \"Id\" IN (" + list + ")");
  database.Execute("DELETE FROM \"VideoRubricPair\" WHERE \"VideoId\" IN (" + list + ")");
}

void Video::DeleteAll() { BBDD::Store().database().Execute("DELETE FROM \"Video\""); }

void Video::Delete(std::int32_t id) { BBDD::Store().database().Delete<Video>(id); }

}  // namespace vitrina
