#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/DateTime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vitrina::store {

// One prepared SQLite statement. Every failure throws DatabaseError with SQLite's message.
// Parameter indexes count from 1, column indexes from 0, as in SQLite. UI thread only.
class Statement {
 public:
  // Prepares `sql` on `connection`, which must outlive the statement. When `damageFound` is
  // given (it must outlive the statement too), every failure that says the file is damaged
  // (SQLITE_CORRUPT, SQLITE_NOTADB), this one included, sets it.
  Statement(sqlite3* connection, std::string_view sql, bool* damageFound = nullptr);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const std::string& sql() const { return sql_; }

  // Integers bind as SQLite integers, texts as text, date-times in the store's text form. A text
  // is bound without a copy: it must stay as it is until the statement is reset (Reset), which
  // clears the bindings.
  void Bind(int index, std::int32_t value);
  void Bind(int index, std::int64_t value);
  void Bind(int index, std::string_view value);
  void Bind(int index, const char* value) { Bind(index, std::string_view(value)); }
  void Bind(int index, DateTime value);

  // Binds `args` to parameters 1, 2, ... in order.
  template <typename... Args>
  void BindAll(const Args&... args) {
    int index = 0;
    (Bind(++index, args), ...);
  }

  // Runs the statement to its next row: true when a row is ready, false when it has finished.
  bool Step();
  // Makes the statement ready to run again and clears its bindings. Never throws.
  void Reset() noexcept;

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  // The index of the result column named `name` (compared as SQL compares names, without regard
  // to ASCII case), or -1.
  int FindColumn(std::string_view name) const;

  // Reads column `column` of the current row into `out`. A NULL leaves `out` as it was.
  // Throws DatabaseError when the value cannot be represented: an integer outside 32 bits, a
  // text that is not a date-time.
  void Read(int column, std::int32_t& out) const;
  void Read(int column, std::int64_t& out) const;
  void Read(int column, std::string& out) const;
  void Read(int column, DateTime& out) const;

 private:
  [[noreturn]] void Fail(int code) const;
  void Check(int code) const;

  sqlite3* connection_;
  bool* damage_found_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
};

}  // namespace vitrina::store
