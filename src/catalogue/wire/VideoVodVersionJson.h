#pragma once

#include <boost/describe.hpp>

#include <string>

namespace vitrina {

// One playable version of a content item: the address of its stream.
struct VideoVodVersionJson {
  std::string v_url;
};
BOOST_DESCRIBE_STRUCT(VideoVodVersionJson, (), (v_url))

}  // namespace vitrina
