#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/store/VideoRubricPair.h"
#include "platform/store/DateTime.h"
#include "platform/store/Table.h"

namespace vitrina {

// A video of the catalogue (table "Video"). A plain value; a negative Id marks a live channel
// that exists only in memory.
//
// The static operations run on the catalogue store (SQLManager::Instance) and throw when there is none
// or when SQLite fails; nothing here catches. UI thread only.
struct Video {
  Video() = default;
  // Leaves Pairs absent.
  Video(std::int32_t id, std::string title, store::DateTime updateDate, std::string videoUrl, std::string imageUrl);

  // Content id of the content host; the primary key.
  std::int32_t Id = 0;
  std::string Title;
  store::DateTime UpdateDate = store::MinDateTime();
  // The stream the player plays.
  std::string VideoUrl;
  // The cover picture of the cells.
  std::string ImageUrl;
  // The video's links to categories when loaded (FillRubrics) or built in memory; not a column.
  std::optional<std::vector<VideoRubricPair>> Pairs;

  bool operator==(const Video&) const = default;

  static std::vector<Video> GetAll();
  // The category's videos, in no defined order.
  static std::vector<Video> GetAllFromRubric(std::int32_t rubricId);
  // The category's videos in ascending link Order.
  static std::vector<Video> GetAllFromRubricOrdered(std::int32_t rubricId);
  // Sets Pairs to the video's stored links.
  void FillRubrics();
  // The stored video with this Id, or none when there is no such row.
  static std::optional<Video> Get(std::int32_t id);
  // The stored videos among `ids`; an empty list does not touch the store at all.
  static std::vector<Video> GetList(const std::vector<std::int32_t>& ids);
  // Insert or replace of the video, then of each of its links when Pairs is present.
  void Save() const;
  // Insert or replace of every video, then, video by video, of their links. Every element must
  // have Pairs: the first one without throws std::invalid_argument, after all videos (and the
  // links of the videos before it) have been written.
  static void SaveAll(const std::vector<Video>& songs);
  // Deletes the videos among `ids`, then their links.
  static void DeleteAll(const std::vector<std::int32_t>& ids);
  // Deletes every video; links are left alone.
  static void DeleteAll();
  // Deletes the video's row only; its links stay.
  static void Delete(std::int32_t id);
};

}  // namespace vitrina

template <>
struct vitrina::store::Table<vitrina::Video> {
  static constexpr const char* name = "Video";
  static constexpr auto columns =
      std::make_tuple(PrimaryKey("Id", &Video::Id), Column("Title", &Video::Title),
                      Column("UpdateDate", &Video::UpdateDate), Column("VideoUrl", &Video::VideoUrl),
                      Column("ImageUrl", &Video::ImageUrl));
  static constexpr std::array<const char*, 1> ignored = {"Pairs"};
};
