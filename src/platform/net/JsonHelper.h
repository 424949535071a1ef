#pragma once

#include <boost/describe.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/JsonMapping.h"

namespace vitrina::net {

// Reads JSON texts whose top level is an array.
class JsonHelper {
 public:
  template <typename T>
  struct Wrapper {
    std::vector<T> array;
    BOOST_DESCRIBE_CLASS(Wrapper, (), (array), (), ())
  };

  // Reads the text "{ \"array\": " + json + "}" into a Wrapper<T> with the record mapping and
  // returns its `array`. `json` must itself be one JSON value: a text that closes the array early
  // to add keys of its own, or any malformed text, fails. Throws JsonMappingError (a top level
  // that is not an array fails as the key "array").
  template <typename T>
  static std::vector<T> GetJsonArray(std::string_view json) {
    ParseJson(json);
    std::string wrapped = "{ \"array\": ";
    wrapped.append(json);
    wrapped.append("}");
    return FromJson<Wrapper<T>>(wrapped).array;
  }
};

}  // namespace vitrina::net
