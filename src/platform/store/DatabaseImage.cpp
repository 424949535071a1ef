/*
 * Keeps a working database on disk from a ready image held in memory. Open installs the image when
 * the file is absent, then probes the opened connection through Damage; an empty reason hands that
 * connection to the caller, and a reason closes it and leads to Replace. Replace moves the old
 * file and its companions away before Install writes the bytes again. Only failures about the
 * file's contents lead there; other errors leave as DatabaseError.
 */
#include "platform/store/DatabaseImage.h"

#include <sqlite3.h>

#include <string_view>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/store/Database.h"
#include "platform/store/DatabaseError.h"
#include "platform/store/DurableFile.h"

namespace vitrina::store {

namespace {

// Primary result codes that say the file's contents are not a sound database.
bool IsContentsFailure(const DatabaseError& error) {
  // The primary code drops the extended part, so SQLITE_CORRUPT_INDEX (779, and 779 & 0xff = 11)
  // counts as SQLITE_CORRUPT.
  return error.primaryCode() == SQLITE_NOTADB || error.primaryCode() == SQLITE_CORRUPT;
}

}  // namespace

DatabaseImage::DatabaseImage(std::span<const unsigned char> bytes, std::vector<std::string> tables)
    : bytes_(bytes), tables_(std::move(tables)) {}

std::unique_ptr<Database> DatabaseImage::Open(const std::filesystem::path& file, bool check) const {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone counts as present and is
  // not replaced by the image.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    // A journal or log left without its database would be played into the new copy.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      std::filesystem::remove(std::filesystem::path(file.string() + suffix), ec);
    }
    Install(file);
  }

  auto database = std::make_unique<Database>(file);
  const std::string damage = Damage(*database, check);
  if (damage.empty()) return database;
  // The connection must be closed before the files are renamed; the reason is a string of its own
  // and outlives it.
  database.reset();
  return Replace(file, damage);
}

std::unique_ptr<Database> DatabaseImage::Replace(const std::filesystem::path& file, const std::string& damage) const {
  std::error_code ec;
  std::string error;
  const std::filesystem::path aside = DurableFile::KeepAside(file, error);
  if (aside.empty()) throw DatabaseError(SQLITE_CANTOPEN, error);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::filesystem::path from(file.string() + suffix);
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
    // The suffix follows the new name ("a.db.damaged-1-wal"), so the log stays paired with its
    // database. A failure throws before Install, as the new copy must not meet an old log.
    std::filesystem::rename(from, std::filesystem::path(aside.string() + suffix), ec);
    if (ec) throw DatabaseError(SQLITE_CANTOPEN, "cannot move aside " + from.string() + ": " + ec.message());
  }
  engine::Log::Error("the database file " + file.string() + " is damaged (" + damage + "); kept it as " + aside.string() +
                     " and started again from the image");
  Install(file);
  return std::make_unique<Database>(file);
}

void DatabaseImage::Install(const std::filesystem::path& file) const {
  const std::string error =
      DurableFile::Replace(file, std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
  if (!error.empty()) throw DatabaseError(SQLITE_CANTOPEN, error);
}

std::string DatabaseImage::Damage(Database& database, bool check) const {
  try {
    // Opening has read nothing yet, so this first statement is what makes SQLite look at the file;
    // its value is not needed.
    database.ExecuteScalar<std::int32_t>("PRAGMA schema_version");
    if (check) {
      // A sound file answers with the single row "ok"; otherwise the first row describes a problem
      // and becomes the reason. No row at all also counts as damage.
      const std::string answer = database.ExecuteScalar<std::string>("PRAGMA quick_check").value_or("no answer");
      if (answer != "ok") return "quick check: " + answer;
    }
    for (const std::string& table : tables_) {
      const auto found =
          database.ExecuteScalar<std::int32_t>("select count(*) from sqlite_master where type = 'table' and name = ?", table);
      if (found.value_or(0) == 0) return "no table \"" + table + "\"";
    }
  } catch (const DatabaseError& error) {
    // A busy or I/O error is passed on, because treating it as damage would set a good file aside.
    if (IsContentsFailure(error)) return error.what();
    throw;
  }
  return {};
}

}  // namespace vitrina::store
