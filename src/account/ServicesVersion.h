#pragma once

#include <boost/describe.hpp>

#include <string>

namespace vitrina {

// The version of a services document.
struct ServicesVersion {
  std::string version;
};
BOOST_DESCRIBE_STRUCT(ServicesVersion, (), (version))

}  // namespace vitrina
