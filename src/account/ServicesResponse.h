#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <string>

#include "account/ServicesData.h"

namespace vitrina {

// The services document: {"code": N, "error": N, "data": {...}}, read with net::FromJson.
struct ServicesResponse {
  int code = 0;
  int error = 0;
  std::optional<ServicesData> data;

  // None without data; the descriptor of "PL", "BR", "MX", "FR", "AR" or "ES" (exactly); FR's for
  // no country or any other text.
  std::optional<QuorService> GetCountryService(const std::optional<std::string>& country) const;
};
BOOST_DESCRIBE_STRUCT(ServicesResponse, (), (code, error, data))

}  // namespace vitrina
