/*
 * Keeps the injected faults in one map keyed by path and category, under one mutex. SetFromText
 * splits a command-line text and stores the parsed fault through Set. Take looks up a request,
 * uses up one of the fault's counted applications and returns a copy, so handlers use it without
 * the lock.
 */
#include "host-common/FaultTable.h"

#include <stdexcept>

namespace vitrina::hostcommon {

void FaultTable::Set(const std::string& path, const std::string& category, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[{path, category}] = fault;
}

void FaultTable::Clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& path, const std::string& category) {
  std::lock_guard lock(mutex_);
  // A spent entry is passed over, so a category fault with `times` 0 lets the path's own fault
  // through.
  for (const std::string& key : {category, std::string()}) {
    const auto it = faults_.find({path, key});
    if (it == faults_.end() || it->second.times == 0) continue;
    if (it->second.times > 0) --it->second.times;
    return it->second;
  }
  Fault* longest = nullptr;
  std::size_t longest_size = 0;
  for (auto& [key, fault] : faults_) {
    const std::string& pattern = key.first;
    if (!key.second.empty() || !pattern.ends_with('*') || fault.times == 0) continue;
    const std::string_view prefix = std::string_view(pattern).substr(0, pattern.size() - 1);
    if (path.starts_with(prefix) && (longest == nullptr || prefix.size() > longest_size)) {
      longest = &fault;
      longest_size = prefix.size();
    }
  }
  if (longest == nullptr) return std::nullopt;
  if (longest->times > 0) --longest->times;
  return *longest;
}

void FaultTable::SetFromText(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    throw std::invalid_argument("a fault reads PATH[@CATEGORY]=ITEMS, not \"" + std::string(text) + "\"");
  }
  const std::string_view target = text.substr(0, equals);
  const std::size_t at = target.find('@');
  // Without an "@", `at` is npos and this takes the whole target.
  const std::string path(target.substr(0, at));
  const std::string category = at == std::string_view::npos ? std::string() : std::string(target.substr(at + 1));
  Set(path, category, Fault::Parse(text.substr(equals + 1)));
}

}  // namespace vitrina::hostcommon
