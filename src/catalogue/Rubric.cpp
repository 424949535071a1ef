/*
 * Carries out the category operations as statements on the catalogue store: reads query the
 * database directly and build fresh records, while saves go through the store's insert-or-update
 * calls. Deleting by id takes two steps, the category row and then its links, and no transaction
 * is opened around them here.
 */
#include "catalogue/Rubric.h"

#include "catalogue/BBDD.h"
#include "catalogue/IdList.h"
#include "catalogue/SQLManager.h"
#include "catalogue/VideoRubricPair.h"
#include "platform/store/Database.h"

namespace vitrina {

Rubric::Rubric(std::int32_t id, std::string label, std::int32_t order, store::DateTime updateDate)
    : Id(id), Label(std::move(label)), UpdateDate(updateDate), Order(order) {}

std::vector<Rubric> Rubric::GetAll() { return BBDD::Store().database().Query<Rubric>("SELECT * FROM \"Rubric\" ORDER BY \"Id\""); }

std::optional<Rubric> Rubric::Get(std::int32_t id) {
  return BBDD::Store().database().FindWithQuery<Rubric>("SELECT * FROM \"Rubric\" WHERE \"Id\" = ?", id);
}

std::vector<Rubric> Rubric::GetList(const std::vector<std::int32_t>& ids) {
  // The ids go into the SQL text instead of being bound; being integers, they need no quoting.
  return BBDD::Store().database().Query<Rubric>("SELECT * FROM \"Rubric\" WHERE \"Id\" IN (" + IdList(ids) + ")");
}

void Rubric::Save() const { BBDD::Store().InsertOrUpdate(*this); }

void Rubric::SaveAll(const std::vector<Rubric>& rubrics) { BBDD::Store().InsertOrUpdateAll(rubrics); }

void Rubric::Delete(std::int32_t id) {
  BBDD::Store().database().Delete<Rubric>(id);
  // If this throws, the category row is already deleted, so only a transaction held by the caller
  // can undo both.
  VideoRubricPair::DeleteAllWithRubric(id);
}

void Rubric::DeleteAll(const std::vector<Rubric>& rubrics) {
  // A throw part-way leaves the later categories untouched; an empty list runs no statement.
  for (const Rubric& rubric : rubrics) {
    BBDD::Store().database().Delete<Rubric>(rubric.Id);
    VideoRubricPair::DeleteAllWithRubric(rubric.Id);
  }
}

void Rubric::DeleteAll() { BBDD::Store().database().Execute("DELETE FROM \"Rubric\""); }

std::string Rubric::ToString() const {
  return "[Rubric: Id=" + std::to_string(Id) + ", Label=" + Label + ", Order=" + std::to_string(Order) +
         ", UpdateDate=" + store::FormatDateTime(UpdateDate) + "]";
}

}  // namespace vitrina
