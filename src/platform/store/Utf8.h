#pragma once

#include <string_view>

namespace vitrina::store {

// True when `text` is well-formed UTF-8: no stray continuation byte, no truncated sequence, no
// overlong form, no surrogate (U+D800 to U+DFFF) and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace vitrina::store
