#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct fts5_tokenizer;
struct Fts5Tokenizer;

namespace vitrina {

// The index's own word splitting (unicode61 with remove_diacritics 2), taken from the FTS5 module
// of a connection, so that typed text is cut into words exactly as the titles were: case and
// accents folded away, punctuation, symbols and emoji separating words and never part of one.
// One thread at a time, like its connection, which must outlive it. Throws store::DatabaseError
// when the connection has no FTS5 or no such tokenizer.
class SearchTokenizer {
 public:
  // The tokenizer options of the index's title column.
  static constexpr const char* kTokenize = "unicode61 remove_diacritics 2";

  explicit SearchTokenizer(sqlite3* connection);
  ~SearchTokenizer();
  SearchTokenizer(const SearchTokenizer&) = delete;
  SearchTokenizer& operator=(const SearchTokenizer&) = delete;

  // The folded words of `text`, in order, at most `limit` of them.
  std::vector<std::string> Words(std::string_view text, std::size_t limit) const;

  // The FTS5 query that matches titles in which every word of `text` starts a word: each word a
  // quoted string with a prefix mark ("cronicas"* "abu"*), so that nothing the user types is
  // query syntax. Empty when `text` holds no word at all (only punctuation or emoji).
  std::string MatchExpression(std::string_view text) const;

  // The most words of typed text that a query takes; words past it are not looked for.
  static constexpr std::size_t kMaxWords = 32;

 private:
  std::unique_ptr<fts5_tokenizer> methods_;
  Fts5Tokenizer* tokenizer_ = nullptr;
};

}  // namespace vitrina
