#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/store/DateTime.h"
#include "platform/store/Table.h"

namespace vitrina {

// A category of the catalogue (table "Rubric"). A plain value: reading the same row twice gives
// two independent records, and records are also built in memory without being stored (the
// live-TV entry has Id 1).
//
// The static operations run on the catalogue store (SQLManager::Instance) and throw when there is none
// or when SQLite fails; nothing here catches. UI thread only.
struct Rubric {
  Rubric() = default;
  Rubric(std::int32_t id, std::string label, std::int32_t order, store::DateTime updateDate);

  // Category id of the content host; the primary key.
  std::int32_t Id = 0;
  std::string Label;
  // Last change reported by the content host; stored to the whole second.
  store::DateTime UpdateDate = store::MinDateTime();
  // The content host's order number; stored and read back, no query sorts by it.
  std::int32_t Order = 0;

  bool operator==(const Rubric&) const = default;

  // Every stored category, in ascending Id (the category bar shows them in this order).
  static std::vector<Rubric> GetAll();
  static std::optional<Rubric> Get(std::int32_t id);
  // The stored categories among `ids`, in no promised order; empty for an empty list.
  static std::vector<Rubric> GetList(const std::vector<std::int32_t>& ids);
  // Insert or replace: a stored category with the same Id takes this one's values.
  void Save() const;
  static void SaveAll(const std::vector<Rubric>& rubrics);
  // Deletes the category and its links; its videos stay.
  static void Delete(std::int32_t id);
  // Deletes each category by its Id, then its links, in order.
  static void DeleteAll(const std::vector<Rubric>& rubrics);
  // Deletes every category; links are left alone.
  static void DeleteAll();

  // "[Rubric: Id=7, Label=News, Order=2, UpdateDate=2024-03-05 14:07:09]".
  std::string ToString() const;
};

}  // namespace vitrina

template <>
struct vitrina::store::Table<vitrina::Rubric> {
  static constexpr const char* name = "Rubric";
  static constexpr auto columns =
      std::make_tuple(PrimaryKey("Id", &Rubric::Id), Column("Label", &Rubric::Label),
                      Column("UpdateDate", &Rubric::UpdateDate), Column("Order", &Rubric::Order));
};
