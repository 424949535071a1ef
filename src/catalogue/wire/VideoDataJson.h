#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <vector>

#include "catalogue/wire/VideoJson.h"

namespace vitrina {

// The `data` object of the content list reply: the items in the order the category shows them.
// A missing (or null) `data` array stays empty here, which the refresh tells apart from an empty
// list.
struct VideoDataJson {
  std::optional<std::vector<VideoJson>> data;
};
BOOST_DESCRIBE_STRUCT(VideoDataJson, (), (data))

}  // namespace vitrina
