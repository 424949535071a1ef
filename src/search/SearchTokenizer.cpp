#include "search/SearchTokenizer.h"

#include <sqlite3.h>

#include <array>

#include "platform/store/DatabaseError.h"

namespace vitrina {

namespace {

// The FTS5 module's interface of `connection` (see "Extending FTS5" in SQLite's documentation).
fts5_api* Fts5Api(sqlite3* connection) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr);
  if (code != SQLITE_OK) throw store::DatabaseError(code, std::string("FTS5: ") + sqlite3_errmsg(connection));
  fts5_api* api = nullptr;
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (api == nullptr) throw store::DatabaseError(SQLITE_ERROR, "FTS5: the connection offers no FTS5 interface");
  return api;
}

struct Collected {
  std::vector<std::string>* words;
  std::size_t limit;
};

int Collect(void* context, int flags, const char* token, int length, int, int) {
  auto& collected = *static_cast<Collected*>(context);
  if ((flags & FTS5_TOKEN_COLOCATED) != 0 || length <= 0) return SQLITE_OK;
  if (collected.words->size() >= collected.limit) return SQLITE_DONE;
  collected.words->emplace_back(token, static_cast<std::size_t>(length));
  return SQLITE_OK;
}

}  // namespace

SearchTokenizer::SearchTokenizer(sqlite3* connection) {
  fts5_api* api = Fts5Api(connection);
  void* userData = nullptr;
  methods_ = std::make_unique<fts5_tokenizer>();
  int code = api->xFindTokenizer(api, "unicode61", &userData, methods_.get());
  if (code != SQLITE_OK) throw store::DatabaseError(code, "FTS5: no unicode61 tokenizer");
  std::array<const char*, 2> options = {"remove_diacritics", "2"};
  code = methods_->xCreate(userData, options.data(), static_cast<int>(options.size()), &tokenizer_);
  if (code != SQLITE_OK) throw store::DatabaseError(code, "FTS5: the unicode61 tokenizer cannot be made");
}

SearchTokenizer::~SearchTokenizer() {
  if (tokenizer_ != nullptr) methods_->xDelete(tokenizer_);
}

std::vector<std::string> SearchTokenizer::Words(std::string_view text, std::size_t limit) const {
  std::vector<std::string> words;
  if (text.empty() || limit == 0) return words;
  Collected collected{&words, limit};
  const int code = methods_->xTokenize(tokenizer_, &collected, FTS5_TOKENIZE_QUERY, text.data(),
                                       static_cast<int>(text.size()), Collect);
  if (code != SQLITE_OK && code != SQLITE_DONE) throw store::DatabaseError(code, "FTS5: typed text cannot be split into words");
  return words;
}

std::string SearchTokenizer::MatchExpression(std::string_view text) const {
  std::string expression;
  for (const std::string& word : Words(text, kMaxWords)) {
    if (!expression.empty()) expression += ' ';
    expression += '"';
    // The tokenizer keeps no quote inside a word; doubling one keeps it text all the same.
    for (char c : word) {
      expression += c;
      if (c == '"') expression += '"';
    }
    expression += "\"*";
  }
  return expression;
}

}  // namespace vitrina
