/*
 * Writes the input as a preference file, opens a store on it and follows one of two paths, told
 * apart by whether the load logged anything. Damage has to leave one line and a copy set aside; a
 * silent load is committed, then opened and committed a second time. The runs share one scratch
 * folder, emptied at the start of each.
 */
#include "checks/PreferencesFileCheck.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DurableFile.h"
#include "platform/store/PreferenceStore.h"

namespace vitrina::fuzz {

namespace {

namespace fs = std::filesystem;
using store::DurableFile;
using store::PreferenceStore;

// The process's data folder, emptied before each input and removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                               : fs::temp_directory_path();
    std::string pattern = (base / "vitrina-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, hence the mutable string. On failure
    // path_ stays empty, which Run reports.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, empty; an empty path when it cannot be had.
  const fs::path& Empty() {
    std::error_code ec;
    if (path_.empty()) return path_;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
    return path_;
  }

 private:
  fs::path path_;
};

std::string Contents(const fs::path& file) { return DurableFile::Read(file).contents; }

}  // namespace

std::string PreferencesFileCheck::Run(std::string_view input) {
  static ScratchFolder scratch;
  const fs::path& folder = scratch.Empty();
  if (folder.empty()) return "no scratch folder could be made";
  const fs::path file = folder / PreferenceStore::kFileName;
  {
    // The block closes the stream, and so flushes it, before the store reads the file.
    std::ofstream out(file, std::ios::binary);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!out) return "the input could not be written to " + file.string();
  }
  // Capturing starts before the store exists, because opening the store already logs damage.
  engine::LogCapture log;
  const os::DataFolder data(folder);
  {
    PreferenceStore store(data);
    if (!store.readError().empty()) return "a readable file reported unreadable: " + store.readError();
    if (!log.lines().empty()) {
      if (log.lines().size() != 1 || !log.Contains("is damaged")) return "damage not reported as one line";
      // The += extends the file name without adding a separator, and does so on a copy, so file
      // still names the original place for the next test.
      if (Contents(fs::path(file) += ".damaged-1") != input) return "the damaged file was not kept aside whole";
      if (fs::exists(file)) return "a damaged file was left in its place";
      return "";
    }
    if (!store.Commit()) return "a file that loads does not commit: " + log.Texts().back();
  }
  // The first store is gone by now, so this one has to take its state from the file.
  PreferenceStore again(data);
  if (!log.lines().empty()) return "what a commit wrote does not load again: " + log.Texts().front();
  if (!again.Commit()) return "what a commit wrote does not commit again";
  return "";
}

}  // namespace vitrina::fuzz
