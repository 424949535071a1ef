/*
 * Runs the category statements on the connection of SQLManager::Store, looked up on each call, so
 * the first use may open the file. Reads map rows to records, and saves go through the store's
 * insert or replace. No transaction is opened here: several writes form one unit only inside one
 * the caller holds.
 */
#include "catalogue/store/Rubric.h"

#include "catalogue/store/IdList.h"
#include "catalogue/store/SQLManager.h"
#include "catalogue/store/VideoRubricPair.h"
#include "platform/store/Database.h"

namespace vitrina {

Rubric::Rubric(std::int32_t id, std::string label, std::int32_t order, store::DateTime updateDate)
    : Id(id), Label(std::move(label)), UpdateDate(updateDate), Order(order) {}

std::vector<Rubric> Rubric::GetAll() { return SQLManager::Store().database().Query<Rubric>("SELECT * FROM \"Rubric\" ORDER BY \"Id\""); }

std::optional<Rubric> Rubric::Get(std::int32_t id) {
  return SQLManager::Store().database().FindWithQuery<Rubric>("SELECT * FROM \"Rubric\" WHERE \"Id\" = ?", id);
}

std::vector<Rubric> Rubric::GetList(const std::vector<std::int32_t>& ids) {
  // An empty list gives IN (), which SQLite accepts and which matches no row.
  return SQLManager::Store().database().Query<Rubric>("SELECT * FROM \"Rubric\" WHERE \"Id\" IN (" + IdList(ids) + ")");
}

void Rubric::Save() const { SQLManager::Store().InsertOrUpdate(*this); }

void Rubric::SaveAll(const std::vector<Rubric>& rubrics) { SQLManager::Store().InsertOrUpdateAll(rubrics); }

void Rubric::Delete(std::int32_t id) {
  SQLManager::Store().database().Delete<Rubric>(id);
  VideoRubricPair::DeleteAllWithRubric(id);
}

void Rubric::DeleteAll(const std::vector<Rubric>& rubrics) {
  for (const Rubric& rubric : rubrics) {
    // A failure throws out of the loop: with ids 3 and 7, one at 7 comes after 3 and its links
    // were deleted.
    SQLManager::Store().database().Delete<Rubric>(rubric.Id);
    VideoRubricPair::DeleteAllWithRubric(rubric.Id);
  }
}

void Rubric::DeleteAll() { SQLManager::Store().database().Execute("DELETE FROM \"Rubric\""); }

std::string Rubric::ToString() const {
  return "[Rubric: Id=" + std::to_string(Id) + ", Label=" + Label + ", Order=" + std::to_string(Order) +
         ", UpdateDate=" + store::FormatDateTime(UpdateDate) + "]";
}

}  // namespace vitrina
