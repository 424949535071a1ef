#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <tuple>

#include "platform/store/DateTime.h"
#include "platform/store/Table.h"

namespace vitrina {

// One video as the search index holds it (table "SearchEntry" of the index file): what a result
// cell and the player need, with its recency rank, which is the title index's rowid, so that
// reading the title index in rowid order reads the newest videos first. Rows are kept in Id order,
// the order in which the upkeep reads the catalogue. A plain value.
struct SearchEntry {
  std::int32_t Id = 0;
  // Ascending from the newest video (latest UpdateDate, then highest Id); unique.
  std::int64_t Rank = 0;
  std::string Title;
  store::DateTime UpdateDate = store::MinDateTime();
  std::string VideoUrl;
  std::string ImageUrl;

  // The rank of a video: UpdateDate descending, then Id descending. Dates are counted in whole
  // seconds from 1970 to 2038; earlier dates rank as 1970 and later ones as 2038, among which the
  // Id alone orders.
  static std::int64_t RankOf(store::DateTime updateDate, std::int32_t id);
};

}  // namespace vitrina

template <>
struct vitrina::store::Table<vitrina::SearchEntry> {
  static constexpr const char* name = "SearchEntry";
  static constexpr auto columns =
      std::make_tuple(PrimaryKey("Id", &SearchEntry::Id), Column("Rank", &SearchEntry::Rank),
                      Column("Title", &SearchEntry::Title), Column("UpdateDate", &SearchEntry::UpdateDate),
                      Column("VideoUrl", &SearchEntry::VideoUrl), Column("ImageUrl", &SearchEntry::ImageUrl));
};
