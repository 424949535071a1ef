/*
 * Carries out a text list of picture moves inside the data folder. AddIfListed reads the list and
 * hands its text to a new component; when that component starts, RenameFiles goes through the text
 * line by line and moves the pictures one at a time. Unusable lines are logged and passed over,
 * absent pictures are gathered for a report, and the first failed move ends the run. Moves made
 * before that point stay made.
 */
#include "images/ImageRenamer.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DurableFile.h"

namespace vitrina {

namespace {

constexpr std::size_t kFields = 10;
// Fields 1 to 3 are not read. The index of a picture field is also the number in its new name, so
// changing this value changes the names produced.
constexpr std::size_t kFirstPicture = 4;

std::string_view Trim(std::string_view s) {
  const char* space = " \t\r\n\v\f";
  const std::size_t begin = s.find_first_not_of(space);
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(space) - begin + 1);
}

// Empty parts are kept, so there is one part more than there are separators: "a;;b" gives "a", ""
// and "b", and empty text gives one empty part.
std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find(separator, start);
    parts.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A name that stays a file of the folder itself.
bool IsSafeName(const std::string& name) {
  // The explicit length 3 keeps the NUL in the set; a view built from the literal alone would end
  // before it.
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

ImageRenamer* ImageRenamer::AddIfListed(engine::Screen& screen) {
  engine::Runtime* runtime = engine::Runtime::Current();
  const os::DataFolder* folder = runtime != nullptr ? runtime->Service<os::DataFolder>() : nullptr;
  if (folder == nullptr) return nullptr;
  const store::DurableFile::ReadResult read = store::DurableFile::Read(folder->path() / kListFile);
  if (read.status == store::DurableFile::ReadResult::Status::Missing) return nullptr;
  if (read.status == store::DurableFile::ReadResult::Status::Failed) {
    engine::Log::Error("picture renames: " + read.error);
    return nullptr;
  }
  ImageRenamer& renamer = screen.CreateRoot("ImageRenamer").AddComponent<ImageRenamer>();
  // Both strings must be in place before Start runs, because RenameFiles reads them.
  renamer.path = folder->path().string() + "/";
  renamer.famousTA = read.contents;
  return &renamer;
}

void ImageRenamer::Start() { RenameFiles(); }

bool ImageRenamer::RenameFiles() {
  std::vector<std::string> lines = Split(famousTA, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string where = "picture renames, line " + std::to_string(n + 1);
    const std::vector<std::string> fields = Split(Trim(lines[n]), ';');
    if (fields.size() < kFields) {
      engine::Log::Error(where + ": " + std::to_string(fields.size()) + " fields, not ten; line skipped");
      continue;
    }
    if (!IsSafeName(fields[0])) {
      engine::Log::Error(where + ": the entry name is not a plain file name; line skipped");
      continue;
    }
    for (std::size_t c = kFirstPicture; c < kFields; ++c) {
      const std::string from = path + fields[c] + ".jpg";
      std::error_code error;
      // Looks at the name without following a link, so a link whose target is gone still counts as
      // present and is moved. With the error_code overload nothing is thrown, and a name whose
      // status cannot be read counts as missing.
      if (!IsSafeName(fields[c]) || !std::filesystem::exists(std::filesystem::symlink_status(from, error))) {
        missing += fields[c] + "\n";
        continue;
      }
      const std::string to = path + fields[0] + "_" + std::to_string(c) + ".jpg";
      // Refuses, rather than replaces, a target that exists, even one made a moment ago.
      if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // Saved at once, since building the message below may change errno.
        const int failure = errno;
        engine::Log::Error(where + ": cannot move " + from + " to " + to + ": " +
                           (failure == EEXIST ? std::string("the target exists") : std::strerror(failure)) +
                           "; renaming stopped, " + kMissingFile + " not written");
        return false;
      }
    }
  }
  if (const std::string error = store::DurableFile::Replace(path + kMissingFile, missing); !error.empty()) {
    engine::Log::Error("picture renames: " + error);
    return false;
  }
  return true;
}

}  // namespace vitrina
