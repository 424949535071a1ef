#pragma once

#include <boost/describe.hpp>

#include "catalogue/wire/VideoDataJson.h"

namespace vitrina {

// The content list reply of one category: {"data": {"data": [...]}, "code": 200, "error": 0}.
// Read with net::FromJson: keys by exact name, unknown keys ignored, missing keys keep these
// defaults.
struct VideoApiResponse {
  VideoDataJson data;
  int code = 0;
  int error = 0;
};
BOOST_DESCRIBE_STRUCT(VideoApiResponse, (), (data, code, error))

}  // namespace vitrina
