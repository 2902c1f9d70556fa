#include "engine/navigation/nav_mesh.h"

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

// Each data set keeps a uniform grid over x and z: a cell lists the triangles whose boxes reach
// into it, so a query looks only at the cells within its reach instead of every triangle. The
// vertical axis needs no cells: a triangle's 3-D distance is never below its horizontal one.
struct Instance {
  std::uint32_t id = 0;
  std::vector<Triangle> triangles;
  Vector3 lo, hi;
  float cellSize = 1.0f;
  int nx = 1;
  int nz = 1;
  std::vector<std::uint32_t> cellStart;  // nx * nz + 1 offsets into cellTriangles
  std::vector<std::uint32_t> cellTriangles;
  mutable std::vector<std::uint32_t> visited;  // per triangle: the query that last tested it
  mutable std::uint32_t query = 0;

  int CellX(float x) const { return Mathf::Clamp(Mathf::FloorToInt((x - lo.x) / cellSize), 0, nx - 1); }
  int CellZ(float z) const { return Mathf::Clamp(Mathf::FloorToInt((z - lo.z) / cellSize), 0, nz - 1); }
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
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    const float denom = (d4 - d3) + (d5 - d6);
    return denom != 0.0f ? b + (c - b) * ((d4 - d3) / denom) : b;
  }
  const float sum = va + vb + vc;
  if (sum == 0.0f) return a;
  const float v = vb / sum;
  const float w = vc / sum;
  return a + ab * v + ac * w;
}

}  // namespace

void NavMeshData::AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area) {
  if (area < 0 || area > kMaxArea) {
    throw std::out_of_range("Navigation data '" + name() + "': area " + std::to_string(area) +
                            " is outside 0.." + std::to_string(kMaxArea));
  }
  if (!Finite(a) || !Finite(b) || !Finite(c)) {
    throw std::invalid_argument("Navigation data '" + name() + "': a triangle corner is not finite");
  }
  triangles_.push_back({a, b, c, area});
}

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

namespace {

constexpr int kMaxCellsPerAxis = 256;

void BuildGrid(Instance& inst) {
  const float width = inst.hi.x - inst.lo.x;
  const float depth = inst.hi.z - inst.lo.z;
  const float count = static_cast<float>(inst.triangles.size());
  // About two triangles per cell on an evenly covered section.
  const float area = Mathf::Max(width * depth, 1e-6f);
  inst.cellSize = Mathf::Max(std::sqrt(area * 2.0f / Mathf::Max(count, 1.0f)), 1e-3f);
  inst.cellSize = Mathf::Max(inst.cellSize, Mathf::Max(width, depth) / static_cast<float>(kMaxCellsPerAxis));
  inst.nx = Mathf::Clamp(Mathf::FloorToInt(width / inst.cellSize) + 1, 1, kMaxCellsPerAxis);
  inst.nz = Mathf::Clamp(Mathf::FloorToInt(depth / inst.cellSize) + 1, 1, kMaxCellsPerAxis);
  const std::size_t cells = static_cast<std::size_t>(inst.nx) * static_cast<std::size_t>(inst.nz);
  std::vector<std::uint32_t> counts(cells + 1, 0);
  auto forCells = [&inst](const Triangle& t, auto visit) {
    for (int z = inst.CellZ(t.lo.z); z <= inst.CellZ(t.hi.z); ++z) {
      for (int x = inst.CellX(t.lo.x); x <= inst.CellX(t.hi.x); ++x) {
        visit(static_cast<std::size_t>(z) * static_cast<std::size_t>(inst.nx) + static_cast<std::size_t>(x));
      }
    }
  };
  for (const Triangle& t : inst.triangles) forCells(t, [&](std::size_t c) { ++counts[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
  inst.cellStart = counts;
  inst.cellTriangles.assign(counts[cells], 0);
  // Filled in triangle order, so each cell lists its triangles in the order they were given.
  for (std::uint32_t i = 0; i < inst.triangles.size(); ++i) {
    forCells(inst.triangles[i], [&](std::size_t c) { inst.cellTriangles[counts[c]++] = i; });
  }
  inst.visited.assign(inst.triangles.size(), 0);
}

struct Best {
  bool found = false;
  float distSq = 0.0f;
  const Instance* instance = nullptr;
  std::uint32_t triangle = 0;
  Vector3 position;
  std::int32_t mask = 0;
};

// Tests the triangles in the cells within `reach` of p (horizontally) against the best so far.
// On equal distances the earlier triangle of the same data wins; across data sets the one added
// first, which the caller visits first.
void SearchCells(const Instance& inst, Vector3 p, float reach, std::int32_t areaMask, float limitSq,
                 Best& best) {
  if (++inst.query == 0) {  // the stamp wrapped: forget every old stamp once
    std::fill(inst.visited.begin(), inst.visited.end(), 0u);
    inst.query = 1;
  }
  const int x0 = inst.CellX(p.x - reach);
  const int x1 = inst.CellX(p.x + reach);
  const int z0 = inst.CellZ(p.z - reach);
  const int z1 = inst.CellZ(p.z + reach);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const std::size_t cell = static_cast<std::size_t>(z) * static_cast<std::size_t>(inst.nx) + static_cast<std::size_t>(x);
      for (std::uint32_t k = inst.cellStart[cell]; k < inst.cellStart[cell + 1]; ++k) {
        const std::uint32_t i = inst.cellTriangles[k];
        if (inst.visited[i] == inst.query) continue;
        inst.visited[i] = inst.query;
        const Triangle& t = inst.triangles[i];
        if ((t.bit & areaMask) == 0) continue;
        const float bound = best.found ? best.distSq : limitSq;
        if (BoxDistanceSq(p, t.lo, t.hi) > bound) continue;
        const Vector3 q = ClosestPointOnTriangle(p, t.a, t.b, t.c);
        const float dSq = (q - p).sqrMagnitude();
        bool better;
        if (!best.found) {
          better = dSq <= limitSq;  // the limit itself counts
        } else {
          better = dSq < best.distSq || (dSq == best.distSq && best.instance == &inst && i < best.triangle);
        }
        if (!better) continue;
        best.found = true;
        best.distSq = dSq;
        best.instance = &inst;
        best.triangle = i;
        best.position = q;
        best.mask = t.bit;
      }
    }
  }
}

}  // namespace

NavMeshDataInstance NavMesh::AddNavMeshData(const NavMeshData& data) {
  Registry& r = registry();
  Instance inst;
  inst.id = ++r.lastId;
  inst.triangles.reserve(data.triangleCount());
  inst.lo = Vector3{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  inst.hi = -inst.lo;
  for (const NavMeshTriangle& t : data.triangles()) {
    Triangle tri;
    tri.a = t.a;
    tri.b = t.b;
    tri.c = t.c;
    tri.bit = static_cast<std::int32_t>(1u << static_cast<unsigned>(t.area));
    tri.lo = Min3(t.a, Min3(t.b, t.c));
    tri.hi = Max3(t.a, Max3(t.b, t.c));
    inst.lo = Min3(inst.lo, tri.lo);
    inst.hi = Max3(inst.hi, tri.hi);
    inst.triangles.push_back(tri);
  }
  if (!inst.triangles.empty()) BuildGrid(inst);
  r.instances.push_back(std::move(inst));
  return NavMeshDataInstance{r.lastId};
}

void NavMesh::RemoveData(NavMeshDataInstance instance) {
  if (instance.id == 0) return;
  auto& v = registry().instances;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Instance& i) { return i.id == instance.id; }),
          v.end());
}

void NavMesh::RemoveAllData() { registry().instances.clear(); }

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             std::int32_t areaMask) {
  hit = NavMeshHit{};
  if (!(maxDistance >= 0.0f) || !Finite(sourcePosition)) return false;
  const Vector3 p = sourcePosition;
  const float limitSq = maxDistance * maxDistance;
  Best best;
  for (const Instance& inst : registry().instances) {
    if (inst.triangles.empty()) continue;
    const float bound = best.found ? best.distSq : limitSq;
    if (BoxDistanceSq(p, inst.lo, inst.hi) > bound) continue;
    const float bound3 = std::sqrt(bound);
    // A search of the whole grid is bounded by the distance to its farthest corner.
    const Vector3 far{Mathf::Max(Mathf::Abs(p.x - inst.lo.x), Mathf::Abs(p.x - inst.hi.x)), 0.0f,
                      Mathf::Max(Mathf::Abs(p.z - inst.lo.z), Mathf::Abs(p.z - inst.hi.z))};
    const float whole = far.magnitude() + inst.cellSize;
    if (bound3 <= whole) {
      SearchCells(inst, p, bound3, areaMask, limitSq, best);
      continue;
    }
    // Unbounded (or very wide) search: widen a ring until it holds a hit, which is then nearer
    // than anything outside it.
    for (float reach = inst.cellSize;; reach *= 2.0f) {
      SearchCells(inst, p, Mathf::Min(reach, whole), areaMask, limitSq, best);
      if ((best.found && best.distSq <= reach * reach) || reach >= whole) break;
    }
  }
  if (!best.found) return false;
  hit.hit = true;
  hit.position = best.position;
  hit.mask = best.mask;
  hit.distance = std::sqrt(best.distSq);
  return true;
}

int NavMesh::dataCount() { return static_cast<int>(registry().instances.size()); }

int NavMesh::triangleCount() {
  int n = 0;
  for (const Instance& i : registry().instances) n += static_cast<int>(i.triangles.size());
  return n;
}

void NavMesh::ForEachTriangle(const std::function<void(const NavMeshTriangle&)>& visit) {
  for (const Instance& i : registry().instances) {
    for (const Triangle& t : i.triangles) {
      int area = 0;
      while (area < NavMeshData::kMaxArea && (1u << static_cast<unsigned>(area)) != static_cast<std::uint32_t>(t.bit)) {
        ++area;
      }
      visit(NavMeshTriangle{t.a, t.b, t.c, area});
    }
  }
}

}  // namespace fieldops
