#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vitrina::render {

// Decodes BC1 (DXT1) blocks into RGBA8 pixels, rows from the top down, as a GPU without S3TC
// cannot. Opaque colours throughout (as GL_COMPRESSED_RGB_S3TC_DXT1 reads them: the fourth colour of
// a three-colour block is black). `blocks` must hold ceil(w/4) * ceil(h/4) * 8 bytes.
std::vector<std::uint8_t> DecodeBc1(int width, int height, std::span<const std::uint8_t> blocks);

}  // namespace vitrina::render
