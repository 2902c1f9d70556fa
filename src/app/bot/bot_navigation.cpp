/*
 * Flattens the loaded navigation mesh into a grid of square cells and answers walking questions
 * from it: a route, the next point to steer for, a spot to hide. Build has to succeed first, since
 * the queries index arrays it sizes. Plan leaves a list of waypoints in path_, and Steer consumes
 * it by moving next_ forward. Heights play no part in the queries; cells differ only in x and z.
 * The search arrays are kept between plans, and stamp_ compared with search_ tells which entries
 * belong to the current one.
 */
#include "app/bot/bot_navigation.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/navigation/nav_mesh.h"

namespace fieldops {

namespace {

/// A sample this close (in three dimensions) to the mesh stands on it.
constexpr float kOnMesh = 0.35f;
/// Grids larger than this are not laid (a mesh of a few hundred metres fits well inside).
constexpr int kMostCells = 400 * 400;

}  // namespace

// Takes the mesh's bounds and average corner height, then samples the mesh at each cell's centre.
// The width is zeroed first, so a failed build leaves ready() false.
bool BotNavigation::Build() {
  width_ = depth_ = 0;
  float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f, height = 0.0f;
  int corners = 0;
  NavMesh::ForEachTriangle([&](const NavMeshTriangle& t) {
    for (const Vector3& p : {t.a, t.b, t.c}) {
      minX = std::min(minX, p.x);
      minZ = std::min(minZ, p.z);
      maxX = std::max(maxX, p.x);
      maxZ = std::max(maxZ, p.z);
      height += p.y;
      ++corners;
    }
  });
  // No corners, or no extent along one axis, means no grid; this also keeps the average below from
  // dividing by zero.
  if (corners == 0 || !(maxX > minX) || !(maxZ > minZ)) return false;
  // Rounded up so the strip at the far edge gets a cell: 100 across gives 66.7, so 67 cells.
  const int w = static_cast<int>(std::ceil((maxX - minX) / kCell));
  const int d = static_cast<int>(std::ceil((maxZ - minZ) / kCell));
  // Multiplied as long long, so a huge mesh cannot overflow before it is compared with the limit.
  if (w <= 0 || d <= 0 || static_cast<long long>(w) * d > kMostCells) return false;
  // Origin, height and width must be set before the sampling loop, because CentreOf reads them.
  x0_ = minX;
  z0_ = minZ;
  height_ = height / static_cast<float>(corners);
  width_ = w;
  depth_ = d;
  walkable_.assign(static_cast<std::size_t>(w * d), 0);
  for (int z = 0; z < d; ++z) {
    for (int x = 0; x < w; ++x) {
      const Vector3 centre = CentreOf(z * w + x);
      NavMeshHit hit;
      walkable_[static_cast<std::size_t>(z * w + x)] =
          NavMesh::SamplePosition(centre, hit, kOnMesh, NavMesh::AllAreas) ? 1 : 0;
    }
  }
  const auto cells = static_cast<std::size_t>(w * d);
  cost_.assign(cells, 0.0f);
  from_.assign(cells, -1);
  // Zero marks a cell as never visited; Plan never searches under the number 0.
  stamp_.assign(cells, 0);
  open_.reserve(cells);
  path_.reserve(cells);
  Clear();
  return true;
}

void BotNavigation::Clear() {
  path_.clear();
  next_ = 0;
}

Vector3 BotNavigation::CentreOf(int cell) const {
  const int x = cell % width_;
  const int z = cell / width_;
  return {x0_ + (static_cast<float>(x) + 0.5f) * kCell, height_, z0_ + (static_cast<float>(z) + 0.5f) * kCell};
}

int BotNavigation::CellOf(Vector3 p) const {
  // Floor, not a plain cast: a point 0.5 before the origin gives -1 and is rejected, where a cast
  // would round it into cell 0.
  const int x = static_cast<int>(std::floor((p.x - x0_) / kCell));
  const int z = static_cast<int>(std::floor((p.z - z0_) / kCell));
  if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
  return z * width_ + x;
}

bool BotNavigation::Walkable(int cx, int cz) const {
  if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return false;
  return walkable_[static_cast<std::size_t>(cz * width_ + cx)] != 0;
}

// Clamps the point onto the grid, then looks through square rings around it, up to 11 cells out.
// The first ring with a walkable cell decides, and within it the centre closest to `p`.
int BotNavigation::NearestWalkable(Vector3 p) const {
  if (!ready()) return -1;
  const int px = std::clamp(static_cast<int>(std::floor((p.x - x0_) / kCell)), 0, width_ - 1);
  const int pz = std::clamp(static_cast<int>(std::floor((p.z - z0_) / kCell)), 0, depth_ - 1);
  for (int r = 0; r < 12; ++r) {
    int best = -1;
    float bestDistance = 1e30f;
    for (int z = pz - r; z <= pz + r; ++z) {
      for (int x = px - r; x <= px + r; ++x) {
        if (std::max(std::abs(x - px), std::abs(z - pz)) != r || !Walkable(x, z)) continue;
        const Vector3 c = CentreOf(z * width_ + x);
        const float dx = c.x - p.x;
        const float dz = c.z - p.z;
        const float distance = dx * dx + dz * dz;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = z * width_ + x;
        }
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

bool BotNavigation::LineWalkable(Vector3 a, Vector3 b) const {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // Samples about a quarter cell apart: a length of 6 gives 16 steps. At least one step keeps a
  // zero length from dividing by zero.
  const int steps = std::max(1, static_cast<int>(length / (kCell * 0.25f)));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const int cell = CellOf({a.x + dx * t, 0.0f, a.z + dz * t});
    if (cell < 0 || walkable_[static_cast<std::size_t>(cell)] == 0) return false;
  }
  return true;
}

bool BotNavigation::StraightWalk(Vector3 a, Vector3 b) const { return ready() && LineWalkable(a, b); }

// An A* search over the grid. The old path is dropped first, so a failure leaves none to follow,
// though goal_ still holds the new target.
bool BotNavigation::Plan(Vector3 from, Vector3 to) {
  Clear();
  goal_ = to;
  const int start = NearestWalkable(from);
  const int end = NearestWalkable(to);
  if (start < 0 || end < 0) return false;
  // When the counter wraps to 0, stamps from old searches could match again, so they are wiped and
  // counting restarts at 1.
  if (++search_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    search_ = 1;
  }
  const Vector3 target = CentreOf(end);
  const auto estimate = [&](int cell) {
    const Vector3 c = CentreOf(cell);
    const float dx = std::abs(c.x - target.x);
    const float dz = std::abs(c.z - target.z);
    // The walk's length if nothing stood in the way: 6 by 3 gives 7.24, two diagonal steps and two
    // straight ones. It never exceeds the real walk, so the first time `end` is popped its route
    // is the shortest.
    return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
  };
  open_.clear();
  cost_[static_cast<std::size_t>(start)] = 0.0f;
  from_[static_cast<std::size_t>(start)] = -1;
  stamp_[static_cast<std::size_t>(start)] = search_;
  open_.emplace_back(estimate(start), start);
  // The standard heap puts the largest on top, so the order is reversed to pop the lowest
  // priority; ties go to the lower cell number, which keeps paths repeatable.
  const auto later = [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
    return a.first > b.first || (a.first == b.first && a.second > b.second);
  };
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [priority, cell] = open_.back();
    open_.pop_back();
    if (cell == end) {
      found = true;
      break;
    }
    const float here = cost_[static_cast<std::size_t>(cell)];
    // A cheaper way to a cell pushes a second entry and leaves the first in the heap; the margin
    // absorbs float rounding.
    if (priority - estimate(cell) > here + 1e-3f) continue;  // a stale entry
    const int cx = cell % width_;
    const int cz = cell / width_;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !Walkable(cx + dx, cz + dz)) continue;
        // No corner cutting: a diagonal step needs both sides open.
        if (dx != 0 && dz != 0 && (!Walkable(cx + dx, cz) || !Walkable(cx, cz + dz))) continue;
        const int next = (cz + dz) * width_ + cx + dx;
        const float step = (dx != 0 && dz != 0) ? 1.41421356f * kCell : kCell;
        const float cost = here + step;
        const auto n = static_cast<std::size_t>(next);
        // A stamp from an earlier search counts as unvisited, so cost_ and from_ need no clearing.
        if (stamp_[n] == search_ && cost_[n] <= cost) continue;
        stamp_[n] = search_;
        cost_[n] = cost;
        from_[n] = cell;
        open_.emplace_back(cost + estimate(next), next);
        std::push_heap(open_.begin(), open_.end(), later);
      }
    }
  }
  if (!found) return false;
  for (int cell = end; cell >= 0; cell = from_[static_cast<std::size_t>(cell)]) path_.push_back(CentreOf(cell));
  std::reverse(path_.begin(), path_.end());
  // The last waypoint becomes the exact target instead of its cell's centre, at the grid's height.
  if (!path_.empty()) path_.back() = {to.x, path_.back().y, to.z};
  next_ = 0;
  return true;
}

Vector3 BotNavigation::Steer(Vector3 at) {
  if (!hasPath()) return at;
  // Waypoints reached are passed; then the furthest one a straight walk reaches is the aim.
  while (next_ < path_.size()) {
    const float dx = path_[next_].x - at.x;
    const float dz = path_[next_].z - at.z;
    // Reached means within half a cell, 0.75.
    if (dx * dx + dz * dz > kCell * kCell * 0.25f) break;
    ++next_;
  }
  if (!hasPath()) return at;
  std::size_t furthest = next_;
  // Looks at most 23 waypoints ahead, which bounds the line checks. It does not stop at a blocked
  // one, as a later one may be in the clear again.
  for (std::size_t i = next_ + 1; i < path_.size() && i < next_ + 24; ++i) {
    if (LineWalkable(at, path_[i])) furthest = i;
  }
  next_ = furthest;
  return path_[furthest];
}

// Tries the cells around `near` and keeps the closest that qualifies; `cover` is untouched when
// none does.
bool BotNavigation::FindCover(Vector3 near, Vector3 threat, float radius, Vector3& cover) const {
  if (!ready()) return false;
  const int centre = NearestWalkable(near);
  if (centre < 0) return false;
  const int cx = centre % width_;
  const int cz = centre / width_;
  const int reach = static_cast<int>(radius / kCell) + 1;
  float best = 1e30f;
  for (int z = cz - reach; z <= cz + reach; ++z) {
    for (int x = cx - reach; x <= cx + reach; ++x) {
      if (!Walkable(x, z)) continue;
      const Vector3 c = CentreOf(z * width_ + x);
      const float dx = c.x - near.x;
      const float dz = c.z - near.z;
      const float distance = dx * dx + dz * dz;
      if (distance > radius * radius || distance >= best) continue;
      // Something solid stands between: the line to the threat crosses ground left out, close to
      // the cell (cover at the far side of the map hides nothing).
      const float tx = threat.x - c.x;
      const float tz = threat.z - c.z;
      const float length = std::sqrt(tx * tx + tz * tz);
      if (length < 3.0f) continue;
      // Checks the first 6 units toward the threat, stopping 1 short of it: a length of 5 checks
      // 4, a length of 20 checks 6.
      const float span = std::min(length - 1.0f, 6.0f);
      bool blocked = false;
      for (float t = kCell * 0.5f; t <= span && !blocked; t += kCell * 0.25f) {
        const int cell = CellOf({c.x + tx / length * t, 0.0f, c.z + tz / length * t});
        // Ground off the grid does not count as cover.
        blocked = cell >= 0 && walkable_[static_cast<std::size_t>(cell)] == 0;
      }
      // The spot must be reachable in a straight walk, so `near` itself has to be on a walkable
      // cell.
      if (!blocked || !LineWalkable(near, c)) continue;
      best = distance;
      cover = c;
    }
  }
  return best < 1e30f;
}

}  // namespace fieldops
