/*
 * Joins ids with commas, putting one before every id but the first: {3, 7} gives "3,7".
 */
#include "catalogue/store/IdList.h"

namespace vitrina {

std::string IdList(const std::vector<std::int32_t>& ids) {
  std::string list;
  for (const std::int32_t id : ids) {
    if (!list.empty()) list += ",";
    list += std::to_string(id);
  }
  return list;
}

}  // namespace vitrina
