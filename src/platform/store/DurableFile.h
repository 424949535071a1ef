#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vitrina::store {

// Whole-file reads and crash-safe whole-file replacement for the small files of the data folder.
// Each replacement writes its own temporary file, so writers never share one; the app still keeps
// one process per data folder (os::DataFolderLock), as the last rename wins.
class DurableFile {
 public:
  struct ReadResult {
    enum class Status { Missing, Read, Failed };
    Status status = Status::Missing;
    std::string contents;  // when Read
    std::string error;     // when Failed: a text naming the file
  };

  static ReadResult Read(const std::filesystem::path& file);

  // Replaces `file` with `contents` so that, once it returns success, the new contents survive a
  // crash or power loss: a temporary file beside it with a name of its own (`file` + ".tmp-" and
  // six random characters, mode 0600) is written and synced, renamed over `file`, and the folder
  // is synced. Returns an empty text on success, otherwise an error naming the file; on failure
  // the previous file is left whole and the temporary file is removed.
  static std::string Replace(const std::filesystem::path& file, std::string_view contents);

  // Removes the temporary files that a replacement killed midway left in `folder` (names ending
  // in ".tmp", or ".tmp-" and six characters). Only while no other process can be writing in the
  // folder, that is under its os::DataFolderLock. Returns how many it removed; `error` names the
  // first one it could not remove. An absent folder has none.
  static int RemoveLeftovers(const std::filesystem::path& folder, std::string& error);

  // Of the copies of `file` kept aside by KeepAside, keeps the `keep` newest by modification time
  // and removes the others (with their "-journal", "-wal" and "-shm" files), each with an
  // information line. Returns how many it removed.
  static int PruneDamagedCopies(const std::filesystem::path& file, std::size_t keep);

  // Renames `file` to an unused name beside it (`file` + ".damaged-1", "-2", ...) so that it is
  // kept rather than overwritten. Returns the new path, or an empty path when it could not be
  // moved; `error` then names the file. After a move, a non-empty `error` means the folder could
  // not be synced, so the new name may not survive a power loss.
  static std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace vitrina::store
