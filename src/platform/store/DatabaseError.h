#pragma once

#include <stdexcept>
#include <string>

namespace vitrina::store {

// A failure of SQLite or of the mapping layer. what() carries SQLite's own message (or the mapping
// layer's, for a value it cannot read); code() is SQLite's extended result code, or SQLITE_ERROR
// for a mapping failure.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  int code() const { return code_; }
  // The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
  int primaryCode() const { return code_ & 0xff; }

 private:
  int code_;
};

}  // namespace vitrina::store
