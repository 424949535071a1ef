#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrina {

// The ids written as decimal integers joined by "," ("" for none), for the IN lists of the
// catalogue's statements. Only integers go into a statement text this way.
std::string IdList(const std::vector<std::int32_t>& ids);

}  // namespace vitrina
