/*
 * Wraps one SQLite statement from preparation to finalisation, with Check or Fail turning error
 * codes into exceptions. A run binds parameters, calls Step until it returns false and reads
 * columns after each true; Reset must come before binding again, because SQLite refuses to bind on
 * a statement that is in the middle of a run. Only Reset swallows SQLite's result code.
 */
#include "platform/store/Statement.h"

#include <sqlite3.h>

#include <limits>

#include "platform/store/DatabaseError.h"

namespace vitrina::store {

Statement::Statement(sqlite3* connection, std::string_view sql, bool* damageFound)
    : connection_(connection), damage_found_(damageFound), sql_(sql) {
  // SQLite leaves the handle null when preparation fails, so a throw from here leaks nothing
  // although the destructor will not run.
  const int code = sqlite3_prepare_v2(connection_, sql_.data(), static_cast<int>(sql_.size()), &statement_, nullptr);
  if (code != SQLITE_OK) Fail(code);
  // Empty or comment-only text prepares with SQLITE_OK but yields no handle.
  if (statement_ == nullptr) throw DatabaseError(SQLITE_MISUSE, "the statement text holds no statement: " + sql_);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Fail(int code) const {
  // The connection remembers its latest error, which may not be the one in `code`. The extended
  // code is therefore used only when its low byte agrees: 2067 & 0xff is 19, so a 19 is reported
  // as the more precise 2067.
  const int extended = connection_ != nullptr ? sqlite3_extended_errcode(connection_) : code;
  const char* message = connection_ != nullptr ? sqlite3_errmsg(connection_) : sqlite3_errstr(code);
  if (damage_found_ != nullptr && ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)) *damage_found_ = true;
  throw DatabaseError((extended & 0xff) == (code & 0xff) ? extended : code, message);
}

void Statement::Check(int code) const {
  if (code != SQLITE_OK) Fail(code);
}

void Statement::Bind(int index, std::int32_t value) { Check(sqlite3_bind_int(statement_, index, value)); }

void Statement::Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(statement_, index, value)); }

void Statement::Bind(int index, std::string_view value) {
  Check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void Statement::Bind(int index, DateTime value) {
  // The text is this call's own, so SQLite keeps a copy.
  char buffer[19];
  // A length of 0 means the buffer was not filled, and the value then goes through an allocated
  // string.
  if (const std::size_t length = FormatDateTimeTo(value, buffer); length != 0) {
    Check(sqlite3_bind_text64(statement_, index, buffer, length, SQLITE_TRANSIENT, SQLITE_UTF8));
    return;
  }
  const std::string text = FormatDateTime(value);
  Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Fail(code);
}

void Statement::Reset() noexcept {
  // The returned code only repeats the failure of the last step, which Step has already thrown.
  // Resetting alone keeps the bindings, so they are cleared separately, which drops the pointers
  // to the callers' texts.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int Statement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::string Statement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name != nullptr ? name : std::string();
}

int Statement::FindColumn(std::string_view name) const {
  // The copy supplies the terminating zero that sqlite3_stricmp needs and a string_view may lack.
  // With duplicate names the leftmost column wins.
  const std::string wanted(name);
  for (int column = 0; column < ColumnCount(); ++column) {
    const char* candidate = sqlite3_column_name(statement_, column);
    if (candidate != nullptr && sqlite3_stricmp(candidate, wanted.c_str()) == 0) return column;
  }
  return -1;
}

void Statement::Read(int column, std::int64_t& out) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return;
  out = sqlite3_column_int64(statement_, column);
}

void Statement::Read(int column, std::int32_t& out) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return;
  // Read at full width so that 2147483648 is rejected below; sqlite3_column_int would silently cut
  // it to its low 32 bits.
  const sqlite3_int64 value = sqlite3_column_int64(statement_, column);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    throw DatabaseError(SQLITE_MISMATCH, "the value " + std::to_string(value) + " of column \"" + ColumnName(column) +
                                             "\" does not fit in 32 bits");
  }
  out = static_cast<std::int32_t>(value);
}

void Statement::Read(int column, std::string& out) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return;
  // The text is fetched before its length, since fetching may convert the value and change its
  // byte count. Using that count keeps embedded zero bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  out.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void Statement::Read(int column, DateTime& out) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return;
  std::string text;
  Read(column, text);
  const std::optional<DateTime> value = ParseDateTime(text);
  if (!value) {
    throw DatabaseError(SQLITE_MISMATCH, "the value \"" + text + "\" of column \"" + ColumnName(column) +
                                             "\" is not a date-time");
  }
  // Reached only after a successful parse, so a throw leaves `out` unchanged.
  out = *value;
}

}  // namespace vitrina::store
