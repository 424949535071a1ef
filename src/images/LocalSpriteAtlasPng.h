#pragma once

#include <span>

namespace vitrina {

// The local pictures' atlas as PNG bytes, made and embedded at build time.
std::span<const unsigned char> LocalSpriteAtlasPng();

}  // namespace vitrina
