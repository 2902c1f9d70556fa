/*
 * Stores copies of navigation triangles in one process-wide registry and finds the mesh point
 * nearest to a position by a linear scan. NavMeshData checks triangles as they are collected;
 * AddNavMeshData copies them into an Instance with precomputed boxes and an area bit, and returns
 * a handle holding its id. SamplePosition walks the instances in the order added, using the boxes
 * to skip whatever cannot beat the best distance so far. Handles refer to instances by id alone,
 * so they stay harmless after removal.
 */
#include "engine/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>


namespace fieldops {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Triangle {
  Vector3 a, b, c;
  std::int32_t bit = 1;
  Vector3 lo, hi;  // box around the triangle, for quick rejection
};

struct Instance {
  std::uint32_t id = 0;
  std::vector<Triangle> triangles;
  Vector3 lo, hi;
};

struct Registry {
  std::vector<Instance> instances;  // in the order they were added
  std::uint32_t lastId = 0;
};

Registry& registry() {
  static Registry* r = new Registry();  // outlives every component that might remove data
  return *r;
}

Vector3 Min3(Vector3 a, Vector3 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)}; }
Vector3 Max3(Vector3 a, Vector3 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)}; }

// Per axis at most one difference is positive, and inside the box all are 0. With lo.x 0, hi.x 3
// and p.x 5, dx is 2. A box is never farther away than the triangle it encloses, so SamplePosition
// can reject by it.
float BoxDistanceSq(Vector3 p, Vector3 lo, Vector3 hi) {
  const float dx = Mathf::Max(Mathf::Max(lo.x - p.x, 0.0f), p.x - hi.x);
  const float dy = Mathf::Max(Mathf::Max(lo.y - p.y, 0.0f), p.y - hi.y);
  const float dz = Mathf::Max(Mathf::Max(lo.z - p.z, 0.0f), p.z - hi.z);
  return dx * dx + dy * dy + dz * dz;
}

// The point of triangle abc nearest to p, by the Voronoi regions of its corners and edges
// (Ericson, Real-Time Collision Detection, 5.1.5). Degenerate triangles fall back to the nearest
// corner or edge point through the same tests.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 ab = b - a;
  const Vector3 ac = c - a;
  const Vector3 ap = p - a;
  const float d1 = Vector3::Dot(ab, ap);
  const float d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp);
  const float d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // p projects beyond edge ab but between its ends. For a (0,0,0), b (4,0,0), c (0,0,4) and p
  // (1,0,-2), d1 is 4, d3 is -12 and vc is -128, so the result lies 4/16 along ab, at (1,0,0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
    const float denom = d1 - d3;
    return denom != 0.0f ? a + ab * (d1 / denom) : a;
  }
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp);
  const float d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
    const float denom = d2 - d6;
    return denom != 0.0f ? a + ac * (d2 / denom) : a;
  }
  const float va = d3 * d6 - d5 * d4;
  // The two differences are the projections of p on edge bc measured from b and from c; both being
  // non-negative puts p between those corners.
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    const float denom = (d4 - d3) + (d5 - d6);
    return denom != 0.0f ? b + (c - b) * ((d4 - d3) / denom) : b;
  }
  const float sum = va + vb + vc;
  if (sum == 0.0f) return a;
  // p projects inside the triangle, so va, vb and vc are scaled weights of a, b and c; dividing by
  // their sum makes them add up to 1.
  const float v = vb / sum;
  const float w = vc / sum;
  return a + ab * v + ac * w;
}

}  // namespace

void NavMeshData::AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area) {
  // The area later becomes a shift count in AddNavMeshData, so it is bounded before anything is
  // stored.
  if (area < 0 || area > kMaxArea) {
    throw std::out_of_range("Navigation data '" + name() + "': area " + std::to_string(area) +
                            " is outside 0.." + std::to_string(kMaxArea));
  }
  if (!Finite(a) || !Finite(b) || !Finite(c)) {
    throw std::invalid_argument("Navigation data '" + name() + "': a triangle corner is not finite");
  }
  triangles_.push_back({a, b, c, area});
}

// Splits along the diagonal from a to c, so the corners must be given in order around the outline.
void NavMeshData::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area) {
  AddTriangle(a, b, c, area);
  AddTriangle(a, c, d, area);
}

bool NavMeshDataInstance::valid() const {
  if (id == 0) return false;
  for (const Instance& i : registry().instances) {
    if (i.id == id) return true;
  }
  return false;
}

NavMeshDataInstance NavMesh::AddNavMeshData(const NavMeshData& data) {
  Registry& r = registry();
  Instance inst;
  // Incremented before use, so the first id is 1 and 0 stays free for the empty handle.
  inst.id = ++r.lastId;
  inst.triangles.reserve(data.triangleCount());
  // The box starts inverted, so the first triangle replaces both bounds.
  inst.lo = Vector3{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  inst.hi = -inst.lo;
  for (const NavMeshTriangle& t : data.triangles()) {
    Triangle tri;
    tri.a = t.a;
    tri.b = t.b;
    tri.c = t.c;
    // Area 3 becomes mask bit 8. Shifting an unsigned 1 lets area 31 reach the top bit.
    tri.bit = static_cast<std::int32_t>(1u << static_cast<unsigned>(t.area));
    tri.lo = Min3(t.a, Min3(t.b, t.c));
    tri.hi = Max3(t.a, Max3(t.b, t.c));
    inst.lo = Min3(inst.lo, tri.lo);
    inst.hi = Max3(inst.hi, tri.hi);
    inst.triangles.push_back(tri);
  }
  r.instances.push_back(std::move(inst));
  return NavMeshDataInstance{r.lastId};
}

void NavMesh::RemoveData(NavMeshDataInstance instance) {
  if (instance.id == 0) return;
  auto& v = registry().instances;
  // Erasing keeps the order of the remaining instances, on which ties in SamplePosition depend.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Instance& i) { return i.id == instance.id; }),
          v.end());
}

// lastId is not reset, so old handles do not match data added afterwards.
void NavMesh::RemoveAllData() { registry().instances.clear(); }

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             std::int32_t areaMask) {
  hit = NavMeshHit{};
  // The negated comparison also turns away NaN, which a plain test for below zero would let
  // through.
  if (!(maxDistance >= 0.0f) || !Finite(sourcePosition)) return false;
  const float limitSq = maxDistance * maxDistance;
  float bestSq = limitSq;
  bool found = false;
  for (const Instance& inst : registry().instances) {
    if (inst.triangles.empty() || BoxDistanceSq(sourcePosition, inst.lo, inst.hi) > bestSq) continue;
    for (const Triangle& t : inst.triangles) {
      if ((t.bit & areaMask) == 0) continue;
      if (BoxDistanceSq(sourcePosition, t.lo, t.hi) > bestSq) continue;
      const Vector3 q = ClosestPointOnTriangle(sourcePosition, t.a, t.b, t.c);
      const float dSq = (q - sourcePosition).sqrMagnitude();
      // The first candidate may sit exactly on the limit; later ones must be strictly nearer.
      if (found ? !(dSq < bestSq) : dSq > bestSq) continue;
      found = true;
      // Lowering the bound also tightens both box tests: after a hit 2 units away, boxes with a
      // squared distance above 4 are skipped.
      bestSq = dSq;
      hit.position = q;
      hit.mask = t.bit;
    }
  }
  if (!found) return false;
  hit.hit = true;
  hit.distance = std::sqrt(bestSq);
  return true;
}

// Counts data sets without triangles too.
int NavMesh::dataCount() { return static_cast<int>(registry().instances.size()); }

int NavMesh::triangleCount() {
  int n = 0;
  for (const Instance& i : registry().instances) n += static_cast<int>(i.triangles.size());
  return n;
}

}  // namespace fieldops
