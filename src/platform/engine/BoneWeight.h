#pragma once

namespace vitrina::engine {

// The skinning weights of one vertex: four slots, each a bone index and its weight.
struct BoneWeight {
  int boneIndex0 = 0;
  int boneIndex1 = 0;
  int boneIndex2 = 0;
  int boneIndex3 = 0;
  float weight0 = 0;
  float weight1 = 0;
  float weight2 = 0;
  float weight3 = 0;

  friend bool operator==(const BoneWeight& x, const BoneWeight& y) = default;
};

}  // namespace vitrina::engine
