#pragma once

#include <atomic>
#include <stdexcept>
#include <string>

namespace vitrina::store {

// A failure of SQLite or of the mapping layer. what() carries SQLite's own message (or the mapping
// layer's, for a value it cannot read); code() is SQLite's extended result code, or SQLITE_ERROR
// for a mapping failure.
class DatabaseError : public std::runtime_error {
 public:
  // Counts the reports of a damaged file (SQLITE_CORRUPT) in this process: see CorruptionReports.
  DatabaseError(int code, const std::string& message) : std::runtime_error(message), code_(code) {
    if ((code & 0xff) == kCorrupt) corruption_reports_.fetch_add(1, std::memory_order_relaxed);
  }

  // How many errors of this process said a database file is damaged, so that its owner can have
  // it checked at the next start.
  static long CorruptionReports() { return corruption_reports_.load(std::memory_order_relaxed); }

  int code() const { return code_; }
  // The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
  int primaryCode() const { return code_ & 0xff; }

 private:
  static constexpr int kCorrupt = 11;  // SQLITE_CORRUPT, without including sqlite3.h here
  inline static std::atomic<long> corruption_reports_{0};
  int code_;
};

}  // namespace vitrina::store
