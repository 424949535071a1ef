#pragma once

#include <vector>

#include "platform/engine/BoneWeight.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Color.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Vec3.h"
#include "platform/engine/Vec4.h"

namespace vitrina::engine {

// A triangle mesh as plain arrays. Per-vertex arrays (normals, uv, uv2, boneWeights, tangents,
// colors) are either empty or as long as `vertices`; `triangles` holds three vertex indices per
// triangle; `bindposes` holds one matrix per bone.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Vec3> normals;
  std::vector<Matrix4x4> bindposes;
  Bounds bounds;
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;
  std::vector<BoneWeight> boneWeights;
  std::vector<Vec4> tangents;
  std::vector<Color> colors;

  friend bool operator==(const Mesh& a, const Mesh& b) = default;
};

}  // namespace vitrina::engine
