#include "search/SearchEntry.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace vitrina {

std::int64_t SearchEntry::RankOf(store::DateTime updateDate, std::int32_t id) {
  constexpr std::int64_t kLastSecond = std::numeric_limits<std::int32_t>::max();
  const std::int64_t seconds =
      std::clamp<std::int64_t>(std::chrono::floor<std::chrono::seconds>(updateDate.time_since_epoch()).count(), 0, kLastSecond);
  // The id's order as an unsigned 32-bit number: negative ids below positive ones.
  const auto idOrder = static_cast<std::int64_t>(static_cast<std::uint32_t>(id) ^ 0x80000000u);
  const std::int64_t recency = (seconds << 32) | idOrder;
  return std::numeric_limits<std::int64_t>::max() - recency;
}

}  // namespace vitrina
