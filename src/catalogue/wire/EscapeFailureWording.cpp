#include "catalogue/wire/EscapeFailureWording.h"

#include <algorithm>
#include <string>

namespace vitrina {

namespace {

// The value of the four hex digits at `text`; none when one is not a hex digit.
std::optional<unsigned> HexValue(std::string_view text) {
  unsigned value = 0;
  for (const char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

bool IsTrailing(unsigned unit) { return unit >= 0xdc00 && unit <= 0xdfff; }
bool IsLeading(unsigned unit) { return unit >= 0xd800 && unit <= 0xdbff; }

}  // namespace

void EscapeFailureWording::Saw(std::string_view bytes) {
  const std::size_t keep = std::min(bytes.size(), recent_.size());
  const std::size_t old = std::min(recent_size_, recent_.size() - keep);
  std::copy(recent_.begin() + static_cast<std::ptrdiff_t>(recent_size_ - old), recent_.begin() + static_cast<std::ptrdiff_t>(recent_size_),
            recent_.begin());
  std::copy(bytes.end() - static_cast<std::ptrdiff_t>(keep), bytes.end(), recent_.begin() + static_cast<std::ptrdiff_t>(old));
  recent_size_ = old + keep;
}

EscapeFailureWording::Failure EscapeFailureWording::Reword(Failure failure, std::size_t after) {
  pending_.reset();
  const std::string_view before(recent_.data(), recent_size_);
  if (failure.error == boost::json::error::expected_hex_digit && before.size() == 11 && before[0] == 'u' &&
      before.substr(5, 2) == "\\u") {
    // Byte by byte, past all eight digits: the second escape is no trailing surrogate.
    const std::optional<unsigned> first = HexValue(before.substr(1, 4));
    const std::optional<unsigned> second = HexValue(before.substr(7, 4));
    if (first && second && IsLeading(*first) && !IsTrailing(*second)) {
      return {failure.offset - 4, boost::json::error::illegal_trailing_surrogate};
    }
  }
  if (failure.error == boost::json::error::illegal_trailing_surrogate && before.size() >= 6 &&
      before.substr(before.size() - 6, 2) == "\\u") {
    // Byte by byte, just past the digits of a first escape that is a trailing surrogate.
    const std::optional<unsigned> unit = HexValue(before.substr(before.size() - 4));
    if (unit && IsTrailing(*unit)) {
      const Failure whole{failure.offset - 5, boost::json::error::illegal_leading_surrogate};
      // Read at once in the whole text only when 6 more bytes follow.
      constexpr std::size_t kNeeded = 6;
      if (after >= kNeeded) return whole;
      pending_ = whole;
      pending_needs_ = kNeeded - after;
    }
  }
  return failure;
}

std::optional<EscapeFailureWording::Failure> EscapeFailureWording::More(std::size_t count) {
  if (!pending_) return std::nullopt;
  if (count < pending_needs_) {
    pending_needs_ -= count;
    return std::nullopt;
  }
  std::optional<Failure> whole = pending_;
  pending_.reset();
  return whole;
}

void EscapeFailureWording::Reset() {
  recent_size_ = 0;
  pending_.reset();
  pending_needs_ = 0;
}

}  // namespace vitrina
