#pragma once
// BotNavigation: the bot's sense of where it can walk, from the engine's navigation mesh alone.
// The mesh is laid over a grid once per mission; a path between two points is the shortest walk
// over the grid's walkable cells (eight ways), pulled straight wherever a line of walkable cells
// allows. What the mesh leaves out (cover, walls, the map's edge) is what the bot walks around,
// and what it hides behind: a cell is covered from a point when the straight line between them
// crosses ground the mesh leaves out.
//
// Built once, the grid and the search reuse their storage, so planning during a mission does not
// allocate.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace fieldops {

class BotNavigation {
 public:
  /// Lays the grid over the mesh that is loaded now. False when there is no mesh.
  bool Build();
  bool ready() const { return width_ > 0; }

  /// Plans the walk from `from` to `to` (the nearest walkable cells to each). False when no walk
  /// connects them; the path is then empty.
  bool Plan(Vector3 from, Vector3 to);
  /// The point to walk toward now on the planned path, seen from `at`: the furthest waypoint
  /// that a straight walk reaches. `at` itself once the path is done.
  Vector3 Steer(Vector3 at);
  bool hasPath() const { return next_ < path_.size(); }
  Vector3 goal() const { return goal_; }
  void Clear();

  /// Whether a straight walk from `a` to `b` stays on walkable ground.
  bool StraightWalk(Vector3 a, Vector3 b) const;
  /// A walkable point within `radius` of `near` from which the straight line to `threat` crosses
  /// ground the mesh leaves out (something solid between), nearest to `near`; false when none.
  bool FindCover(Vector3 near, Vector3 threat, float radius, Vector3& cover) const;

  static constexpr float kCell = 1.5f;

 private:
  int CellOf(Vector3 p) const;
  /// The nearest walkable cell to `p` (a spiral search outwards), or -1.
  int NearestWalkable(Vector3 p) const;
  Vector3 CentreOf(int cell) const;
  bool Walkable(int cx, int cz) const;
  bool LineWalkable(Vector3 a, Vector3 b) const;

  float x0_ = 0.0f;
  float z0_ = 0.0f;
  float height_ = 0.0f;
  int width_ = 0;
  int depth_ = 0;
  std::vector<std::uint8_t> walkable_;
  // The search's storage.
  std::vector<float> cost_;
  std::vector<int> from_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t search_ = 0;
  std::vector<std::pair<float, int>> open_;
  std::vector<Vector3> path_;
  std::size_t next_ = 0;
  Vector3 goal_;
};

}  // namespace fieldops
