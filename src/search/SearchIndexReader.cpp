/*
 * Answers one query on a read connection: the text becomes a match expression, the title index
 * yields the matching ranks in ascending order, and each rank leads to its SearchEntry row. CROSS
 * JOIN makes SQLite keep that table order, so reading can end at the limit without sorting. A
 * progress handler lets a newer query stop this one.
 */
#include "search/SearchIndexReader.h"

#include <sqlite3.h>

#include <string>

#include "platform/store/DatabaseError.h"
#include "search/SearchIndexFile.h"

namespace vitrina {

namespace {

// SQLite's virtual machine instructions between two questions to `superseded`.
constexpr int kInstructionsPerCheck = 4000;

int AskSuperseded(void* superseded) { return (*static_cast<const std::function<bool()>*>(superseded))() ? 1 : 0; }

// The progress handler for the length of one query.
struct ProgressHandler {
  ProgressHandler(sqlite3* connection, const std::function<bool()>& superseded) : connection_(connection) {
    sqlite3_progress_handler(connection_, kInstructionsPerCheck, AskSuperseded,
                             const_cast<void*>(static_cast<const void*>(&superseded)));
  }
  ~ProgressHandler() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }
  ProgressHandler(const ProgressHandler&) = delete;
  ProgressHandler& operator=(const ProgressHandler&) = delete;

 private:
  sqlite3* connection_;
};

}  // namespace

// The tokenizer is given the connection's handle, so `index_` must stay declared before
// `tokenizer_`.
SearchIndexReader::SearchIndexReader(const std::filesystem::path& indexFile)
    : index_(SearchIndexFile::OpenForQueries(indexFile)), tokenizer_(index_->handle()) {}

std::optional<SearchResult> SearchIndexReader::Find(std::string_view text, std::size_t limit,
                                                    const std::function<bool()>& superseded) {
  SearchResult result;
  const std::string expression = tokenizer_.MatchExpression(text);
  if (expression.empty() || limit == 0) return result;
  // A short query can end before the handler asks for the first time, so the question is put once
  // here.
  if (superseded()) return std::nullopt;
  std::vector<SearchEntry> rows;
  try {
    // Removed at the end of the try block, also on a throw: the connection serves later queries,
    // while `superseded` belongs to this call.
    ProgressHandler handler(index_->handle(), superseded);
    // The title index leads, read in rank order (newest first) up to one row past the limit.
    rows = index_->Query<SearchEntry>(
        "SELECT \"SearchEntry\".* FROM \"SearchTitle\" CROSS JOIN \"SearchEntry\""
        " ON \"SearchEntry\".\"Rank\" = \"SearchTitle\".rowid WHERE \"SearchTitle\" MATCH ?"
        " ORDER BY \"SearchTitle\".rowid LIMIT ?",
        std::string_view(expression), static_cast<std::int64_t>(limit + 1));
  } catch (const store::DatabaseError& error) {
    if (error.primaryCode() == SQLITE_INTERRUPT) return std::nullopt;
    throw;
  }
  // With a limit of 200 the query asks for 201 rows: 201 mean there are more and the last is cut
  // off, 200 or fewer are the whole answer.
  result.more = rows.size() > limit;
  if (result.more) rows.resize(limit);
  result.videos.reserve(rows.size());
  for (SearchEntry& row : rows) result.videos.push_back(std::make_shared<const SearchEntry>(std::move(row)));
  return result;
}

}  // namespace vitrina
