#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vitrina::store {

class Database;

// A ready database file that ships inside the program, and the tables that a file must hold to
// count as a copy of it.
class DatabaseImage {
 public:
  // `bytes` must outlive the image (it is normally a constant of the program).
  DatabaseImage(std::span<const unsigned char> bytes, std::vector<std::string> tables);

  // Opens the database file `file`, first creating it from the image when it is absent (with no
  // journal, write-ahead log or shared-memory file of an earlier file left beside it); an
  // existing file is never replaced by a sound one. Opening reads the schema; with `check`, it
  // also runs SQLite's quick_check. A file that SQLite cannot read as a database (garbage, a
  // truncated or malformed file), that fails the check or that lacks one of the tables is renamed
  // to a new name beside it, with its "-wal" and "-shm" files under the same new name (SQLite
  // has played or dropped a rollback journal by then), an error line naming both files is
  // logged, and the image is copied in again. The copy is written to a temporary file in the
  // same folder, synced and renamed into place.
  // Throws DatabaseError when the file cannot be opened, kept aside or written.
  std::unique_ptr<Database> Open(const std::filesystem::path& file, bool check = true) const;
  // Sets the file `file`, no longer open anywhere, aside as Open does with a damaged one (the error
  // line names `damage`), and opens a new copy of the image in its place. Throws DatabaseError
  // when it cannot be kept aside or written.
  std::unique_ptr<Database> Replace(const std::filesystem::path& file, const std::string& damage) const;

 private:
  void Install(const std::filesystem::path& file) const;
  // The reason `database` does not pass as a copy of the image, or an empty text when it does.
  // Throws the DatabaseError of a failure that says nothing about the file's contents (I/O, busy).
  std::string Damage(Database& database, bool check) const;

  std::span<const unsigned char> bytes_;
  std::vector<std::string> tables_;
};

}  // namespace vitrina::store
