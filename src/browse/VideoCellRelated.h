#pragma once

#include "cells/VideoCell.h"

namespace vitrina {

// The cell of the player screen's related list: its tap plays the video on the same screen.
// UI thread only.
class VideoCellRelated : public VideoCell {
 public:
  // Sound 0, then the player screen plays the cell's video and rebuilds the related list around
  // it, with no navigation. Nothing before SetData.
  void _ONCLICK() override;
};

}  // namespace vitrina
