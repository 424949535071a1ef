#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vitrina::testing {

// Whole-file helpers for tests; they throw std::runtime_error when the file cannot be used.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view contents);
// The regular files under `folder`, at any depth, whose bytes contain `fragment`.
std::vector<std::filesystem::path> FilesContaining(const std::filesystem::path& folder, std::string_view fragment);

}  // namespace vitrina::testing
