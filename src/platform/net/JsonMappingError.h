#pragma once

#include <stdexcept>

namespace vitrina::net {

// A JSON text that is not valid JSON, nests too deeply, or does not fit the record it is read
// into. The message names the key ("key \"data.data[2].ctt_id\": expected a string, got a number").
class JsonMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vitrina::net
