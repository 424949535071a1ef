#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vitrina::media {

// A picture block-compressed as BC1 (DXT1, no alpha, no mipmaps): 8 bytes per 4 x 4 block of
// pixels, rows of blocks from the picture's top row down, the last column and row of blocks
// padded by repeating the edge pixels. An 800 x 452 picture is 200 x 113 blocks, 180 800 bytes.
struct Bc1Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> blocks;

  // Compresses `rgba` (width x height pixels of 4 bytes, top row first) with the fast,
  // normal-quality encoder. Any thread. `rgba` must hold width x height x 4 bytes.
  static Bc1Picture Compress(const std::uint8_t* rgba, int width, int height);
};

}  // namespace vitrina::media
