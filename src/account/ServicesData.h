#pragma once

#include <boost/describe.hpp>

#include "account/QuorService.h"
#include "account/ServicesVersion.h"

namespace vitrina {

// The services document's descriptors by country, and its version.
struct ServicesData {
  QuorService PL;
  QuorService BR;
  QuorService MX;
  QuorService FR;
  QuorService AR;
  QuorService ES;
  ServicesVersion smartconfig_data;
};
BOOST_DESCRIBE_STRUCT(ServicesData, (), (PL, BR, MX, FR, AR, ES, smartconfig_data))

}  // namespace vitrina
