/*
 * Reads and writes videos together with their category links, which live in a separate table and
 * travel in Pairs. Reads leave the links out until FillRubrics fetches them, and the saves write
 * them back after the video rows. No transaction is opened here, so the caller holds one when
 * several writes must stand or fall together.
 */
#include "catalogue/store/Video.h"

#include <stdexcept>

#include "catalogue/store/IdList.h"
#include "catalogue/store/SQLManager.h"
#include "platform/store/Database.h"

namespace vitrina {

Video::Video(std::int32_t id, std::string title, store::DateTime updateDate, std::string videoUrl, std::string imageUrl)
    : Id(id), Title(std::move(title)), UpdateDate(updateDate), VideoUrl(std::move(videoUrl)), ImageUrl(std::move(imageUrl)) {}

std::vector<Video> Video::GetAll() { return SQLManager::Store().database().Query<Video>("SELECT * FROM \"Video\""); }

std::vector<Video> Video::GetAllFromRubric(std::int32_t rubricId) {
  // The subquery only tests membership, so each video comes once, in no set order.
  return SQLManager::Store().database().Query<Video>(
      "SELECT * FROM \"Video\" WHERE Id IN (SELECT \"VideoId\" FROM \"VideoRubricPair\" WHERE \"RubricId\" = ?)", rubricId);
}

std::vector<Video> Video::GetAllFromRubricOrdered(std::int32_t rubricId) {
  // The position belongs to the link, not the video, hence the join; selecting only the video's
  // columns keeps the link's out of the mapping.
  return SQLManager::Store().database().Query<Video>(
      "SELECT \"Video\".* FROM \"Video\" INNER JOIN \"VideoRubricPair\" ON \"Video\".\"Id\" = "
      "\"VideoRubricPair\".\"VideoId\" WHERE \"VideoRubricPair\".\"RubricId\" = ? ORDER BY \"VideoRubricPair\".\"Order\" "
      "ASC",
      rubricId);
}

void Video::FillRubrics() {
  // A video without links gets an empty list, which SaveAll accepts, unlike unset Pairs.
  Pairs = SQLManager::Store().database().Query<VideoRubricPair>("SELECT * FROM \"VideoRubricPair\" WHERE \"VideoId\" = ?", Id);
}

std::optional<Video> Video::Get(std::int32_t id) { return SQLManager::Store().database().Get<Video>(id); }

std::vector<Video> Video::GetList(const std::vector<std::int32_t>& ids) {
  if (ids.empty()) return {};
  return SQLManager::Store().database().Query<Video>("SELECT * FROM \"Video\" WHERE \"Id\" IN (" + IdList(ids) + ")");
}

void Video::Save() const {
  SQLManager& store = SQLManager::Store();
  store.InsertOrUpdate(*this);
  // Unset Pairs leave the stored links as they are.
  if (Pairs) store.InsertOrUpdateAll(*Pairs);
}

void Video::SaveAll(const std::vector<Video>& songs) {
  SQLManager& store = SQLManager::Store();
  store.InsertOrUpdateAll(songs);
  for (const Video& song : songs) {
    if (!song.Pairs) {
      // Every video row is already written by now: with videos 4, 5, 6 and no Pairs on 5, the
      // links of 4 are too.
      throw std::invalid_argument("Video.SaveAll: video " + std::to_string(song.Id) + " has no Pairs");
    }
    store.InsertOrUpdateAll(*song.Pairs);
  }
}

void Video::DeleteAll(const std::vector<std::int32_t>& ids) {
  store::Database& database = SQLManager::Store().database();
  const std::string list = IdList(ids);
  database.Execute("DELETE FROM \"Video\" WHERE \"Id\" IN (" + list + ")");
  database.Execute("DELETE FROM \"VideoRubricPair\" WHERE \"VideoId\" IN (" + list + ")");
}

void Video::DeleteAll() { SQLManager::Store().database().Execute("DELETE FROM \"Video\""); }

// Removes the row alone; the overload taking ids removes the links as well.
void Video::Delete(std::int32_t id) { SQLManager::Store().database().Delete<Video>(id); }

}  // namespace vitrina
