/*
 * Reads and writes whole files as raw bytes, and searches a folder tree by loading each regular
 * file into memory.
 */
#include "support/FileContents.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vitrina::testing {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& file, std::string_view contents) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A failed open ends here too, since writing to an unopened stream sets its error state.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::filesystem::path> FilesContaining(const std::filesystem::path& folder, std::string_view fragment) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // One unreadable file makes ReadFile throw and ends the whole search. An empty fragment
    // matches every regular file.
    if (entry.is_regular_file() && ReadFile(entry.path()).find(fragment) != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

}  // namespace vitrina::testing
