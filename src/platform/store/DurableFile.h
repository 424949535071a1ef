#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vitrina::store {

// Whole-file reads and crash-safe whole-file replacement for the small files of the data folder.
// Not safe against another process writing the same file at the same time.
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
  // crash or power loss: a temporary file beside it (`file` + ".tmp", mode 0600) is written and
  // synced, renamed over `file`, and the folder is synced. Returns an empty text on success,
  // otherwise an error naming the file; on failure the previous file is left whole.
  static std::string Replace(const std::filesystem::path& file, std::string_view contents);

  // Renames `file` to an unused name beside it (`file` + ".damaged-1", "-2", ...) so that it is
  // kept rather than overwritten. Returns the new path, or an empty path when it could not be
  // moved; `error` then names the file. After a move, a non-empty `error` means the folder could
  // not be synced, so the new name may not survive a power loss.
  static std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace vitrina::store
