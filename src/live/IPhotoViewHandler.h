#pragma once

namespace vitrina {

namespace engine {
class Element;
}

// The data source of the photo carousel: a cyclic sequence of items shown on its cards.
// UI thread only.
class IPhotoViewHandler {
 public:
  virtual ~IPhotoViewHandler() = default;

  // The number of items.
  virtual int GetDataLength() = 0;
  // Shows item `dataIndex` (0 .. GetDataLength() - 1) on the card `cell`.
  virtual void SetCellViewData(engine::Element& cell, int dataIndex) = 0;
};

}  // namespace vitrina
