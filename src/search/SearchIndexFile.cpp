/*
 * Makes, checks and opens the index's database file. OpenForUpkeep accepts a file only when its
 * stored format equals kFormat; an empty one gets its tables, and a damaged or different one is
 * removed and made anew. Both ways of opening go through Open, which sets the write-ahead log, and
 * Meta and SetMeta read and write the key and value rows that the format check relies on.
 */
#include "search/SearchIndexFile.h"

#include <sqlite3.h>

#include <string>

#include "platform/store/DatabaseError.h"
#include "search/SearchTokenizer.h"

namespace vitrina {

namespace {

void CreateTables(store::Database& index) {
  index.Execute(
      "CREATE TABLE \"SearchMeta\"(\"Key\" TEXT PRIMARY KEY NOT NULL, \"Value\" TEXT NOT NULL)");
  index.Execute(
      "CREATE TABLE \"SearchEntry\"(\"Id\" INTEGER PRIMARY KEY NOT NULL, \"Rank\" INTEGER NOT NULL UNIQUE,"
      " \"Title\" TEXT NOT NULL, \"UpdateDate\" TEXT NOT NULL, \"VideoUrl\" TEXT NOT NULL, \"ImageUrl\" TEXT NOT NULL)");
  index.Execute(std::string("CREATE VIRTUAL TABLE \"SearchTitle\" USING fts5(\"Title\", content='SearchEntry',"
                            " content_rowid='Rank', tokenize='") +
                SearchTokenizer::kTokenize + "', prefix='1 2 3')");
  // Written last, as the sign that the tables are complete: a file whose creation broke off
  // halfway has tables but no format, so the next OpenForUpkeep makes it anew.
  SearchIndexFile::SetMeta(index, "format", SearchIndexFile::kFormat);
}

std::unique_ptr<store::Database> Open(const std::filesystem::path& file, store::Database::OpenMode mode) {
  auto index = std::make_unique<store::Database>(file, mode);
  // A junk file fails here, at the first read of its header.
  index->Execute("PRAGMA journal_mode = WAL");
  // With a write-ahead log this may lose the last commits on a power cut but keeps the file
  // consistent; lost rows can be read from the catalogue again.
  index->Execute("PRAGMA synchronous = NORMAL");
  return index;
}

// The file's format, or empty when it has none (no tables of ours).
std::string FormatOf(store::Database& index) {
  // Asked first because selecting from a missing table is an error other than damage, which
  // OpenForUpkeep would throw on instead of making the file anew.
  const bool hasMeta =
      index.ExecuteScalar<int>("SELECT count(*) FROM sqlite_master WHERE name = 'SearchMeta'").value_or(0) > 0;
  return hasMeta ? SearchIndexFile::Meta(index, "format") : std::string();
}

}  // namespace

bool SearchIndexFile::IsDamage(const store::DatabaseError& error) {
  // Other failures, such as a busy or full disk, do not count, so they never cost the file.
  return error.primaryCode() == SQLITE_CORRUPT || error.primaryCode() == SQLITE_NOTADB;
}

std::unique_ptr<store::Database> SearchIndexFile::OpenForUpkeep(const std::filesystem::path& file,
                                                                std::string& remadeBecause) {
  remadeBecause.clear();
  try {
    std::unique_ptr<store::Database> index = Open(file, store::Database::OpenMode::CreateIfMissing);
    const bool empty = index->ExecuteScalar<int>("SELECT count(*) FROM sqlite_master").value_or(0) == 0;
    if (empty) {
      CreateTables(*index);
      return index;
    }
    if (FormatOf(*index) == kFormat) return index;
    remadeBecause = "it is of another format";
  } catch (const store::DatabaseError& error) {
    if (!IsDamage(error)) throw;
    remadeBecause = std::string("it is damaged (") + error.what() + ")";
  }
  // The connection opened above is closed by now, as `index` ended with the try block.
  Remove(file);
  std::unique_ptr<store::Database> index = Open(file, store::Database::OpenMode::CreateIfMissing);
  CreateTables(*index);
  return index;
}

std::unique_ptr<store::Database> SearchIndexFile::OpenForQueries(const std::filesystem::path& file) {
  std::unique_ptr<store::Database> index = Open(file, store::Database::OpenMode::Existing);
  index->Execute("PRAGMA query_only = 1");
  return index;
}

void SearchIndexFile::Remove(const std::filesystem::path& file) {
  std::error_code ec;
  // The log files go too, so that the new database does not meet the log of the old one; a file
  // that is missing is no error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ec);
}

std::string SearchIndexFile::Meta(store::Database& index, const char* key) {
  return index.ExecuteScalar<std::string>("SELECT \"Value\" FROM \"SearchMeta\" WHERE \"Key\" = ?", key).value_or("");
}

void SearchIndexFile::SetMeta(store::Database& index, const char* key, const std::string& value) {
  // Joins whatever transaction is open on the connection, so a marker set there is committed or
  // rolled back together with the rows it vouches for.
  index.Execute("INSERT OR REPLACE INTO \"SearchMeta\"(\"Key\", \"Value\") VALUES (?, ?)", key, std::string_view(value));
}

}  // namespace vitrina
