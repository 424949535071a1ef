#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vitrina::testing {

// `text` followed by `fill` bytes of `filler`, gzip-compressed: with a large fill, a body that
// decodes to about a thousand times its size (a gzip bomb).
std::string GzipCompressed(std::string_view text, std::size_t fill = 0, char filler = ' ');

}  // namespace vitrina::testing
