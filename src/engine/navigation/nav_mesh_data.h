#pragma once
// NavMeshData: the walkable surface of one map section, as triangles in world space, each with an
// area (0..31) that queries filter by mask. An asset, owned by content code; NavMesh copies it
// when it is added, so the asset may change or go away afterwards without affecting the mesh in
// use.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

struct NavMeshTriangle {
  Vector3 a;
  Vector3 b;
  Vector3 c;
  int area = 0;
};

class NavMeshData final : public Object {
 public:
  static constexpr int kMaxArea = 31;

  explicit NavMeshData(std::string_view name = "NavMeshData") : Object(name) {}

  /// Adds one triangle. An area outside 0..31 throws std::out_of_range; a corner that is not
  /// finite throws std::invalid_argument (content is read from files and must not poison the
  /// distance maths).
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area = 0);
  /// Adds the quad a-b-c-d (corners in order around it) as the triangles a-b-c and a-c-d.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area = 0);
  void Clear() { triangles_.clear(); }

  const std::vector<NavMeshTriangle>& triangles() const { return triangles_; }
  std::size_t triangleCount() const { return triangles_.size(); }

 private:
  std::vector<NavMeshTriangle> triangles_;
};

}  // namespace fieldops
