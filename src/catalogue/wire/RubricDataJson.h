#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <vector>

#include "catalogue/wire/RubricJson.h"

namespace vitrina {

// The `data` object of the category list reply. A missing (or null) `data` array stays empty
// here, which the refresh tells apart from an empty list.
struct RubricDataJson {
  std::optional<std::vector<RubricJson>> data;
};
BOOST_DESCRIBE_STRUCT(RubricDataJson, (), (data))

}  // namespace vitrina
