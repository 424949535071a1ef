#pragma once

#include <boost/describe.hpp>

#include "catalogue/wire/RubricDataJson.h"

namespace vitrina {

// The category list reply of the content API: {"data": {"data": [...]}, "code": 200, "error": 0}.
// Read with net::FromJson: keys by exact name, unknown keys ignored, missing keys keep these
// defaults.
struct RubricApiResponse {
  RubricDataJson data;
  int code = 0;
  int error = 0;
};
BOOST_DESCRIBE_STRUCT(RubricApiResponse, (), (data, code, error))

}  // namespace vitrina
