#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/Database.h"
#include "platform/store/DatabaseError.h"

namespace vitrina {

// The search index's own database file, beside the catalogue's and apart from it, so that the
// catalogue's file, tables and transaction stay as they are and a catalogue set aside as damaged
// takes nothing else with it. It holds:
//   "SearchMeta"   the file's format and the marker of the catalogue state it reflects;
//   "SearchEntry"  one row per video (SearchEntry), keyed by Id, with its unique recency rank;
//   "SearchTitle"  an FTS5 index over SearchEntry's titles (external content, rowid = rank), with
//                  SearchTokenizer's word splitting and prefix indexes of 1, 2 and 3 characters.
// The file keeps a write-ahead log, so queries read the last committed state while the upkeep
// writes. Everything here runs on whichever one thread holds the connection; nothing touches the
// UI thread's objects.
class SearchIndexFile {
 public:
  static constexpr const char* kFileName = "search.db";
  // The format of the tables; a file of another format is made anew.
  static constexpr const char* kFormat = "2";

  // Opens `file` for the upkeep, making it with its tables when missing. A file that is damaged,
  // not a database, or of another format is removed with its log and made anew; `remadeBecause`
  // then says why (it is left empty otherwise), for the UI thread to log. Throws
  // store::DatabaseError when the file cannot be made.
  static std::unique_ptr<store::Database> OpenForUpkeep(const std::filesystem::path& file, std::string& remadeBecause);
  // Opens an existing index for queries only. Throws store::DatabaseError when there is no file yet.
  static std::unique_ptr<store::Database> OpenForQueries(const std::filesystem::path& file);
  // Removes the file and its log files; never throws.
  static void Remove(const std::filesystem::path& file);
  // True for the errors that say a file is damaged or no database at all.
  static bool IsDamage(const store::DatabaseError& error);

  // The stored value of `key` of "SearchMeta", empty when there is none.
  static std::string Meta(store::Database& index, const char* key);
  static void SetMeta(store::Database& index, const char* key, const std::string& value);
};

}  // namespace vitrina
