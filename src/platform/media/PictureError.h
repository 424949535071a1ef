#pragma once

#include <stdexcept>
#include <string>

namespace vitrina::media {

// A body that cannot become a picture: not a picture format we read, larger than the largest
// picture we accept, truncated, or undecodable. The message says which, without the address.
class PictureError : public std::runtime_error {
 public:
  explicit PictureError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vitrina::media
