#pragma once
// The physics world behind Collider, Rigidbody and Physics: the registry of colliders and bodies
// in creation order, the ignored pairs, the pairs in contact, and the fixed-step work. Internal
// to the engine; game code uses engine/physics/physics.h.
//
// It joins the current Engine as an EngineSystem when its first member (collider or body) awakes
// and leaves it when the last one is destroyed, so nothing has to be wired by hand and an engine
// without physics pays nothing.

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/engine.h"
#include "engine/objects/object.h"

namespace fieldops {

class Rigidbody;

namespace detail {

/// A collider's shape in world space; the tests below are shared by contacts and queries.
struct ShapeOf {
  Collider::Shape shape = Collider::Shape::Sphere;
  Vector3 center;
  Vector3 extents;  // half size per axis; (r, r, r) for a sphere
  float radius = 0.0f;
  static ShapeOf From(const Collider& c);
};
/// The shape's box padded by its own share of the ray pretest's rounding margin, per axis; a ray
/// adds its own share. Kept apart from the shapes so a ray's pass over every collider reads only
/// these.
struct PaddedBox {
  float lo[3] = {};
  float hi[3] = {};
  static PaddedBox From(const ShapeOf& s);
};
bool Overlap(const ShapeOf& a, const ShapeOf& b, Vector3* point);
/// Distance along the unit direction `dir` to where the ray enters the shape, within maxDistance;
/// false when it misses or starts inside.
bool RayEnter(const ShapeOf& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
              Vector3& normal);

class PhysicsWorld final : public EngineSystem {
 public:
  static PhysicsWorld& Get();

  std::uint64_t NextCreationIndex() { return ++creationCounter_; }

  void Register(Collider& c);
  /// Called by the collider's destructor: leaves the registry, its contacts and its ignored pairs.
  void Forget(Collider& c);
  void Register(Rigidbody& b);
  void Forget(Rigidbody& b);

  /// The ray's candidates from the broad phase: `visit(context, i)` is called once for each
  /// collider (index into colliders()) whose cells the ray from `origin` along the unit `dir`
  /// passes, nearest cells first, and for every large one; it returns the distance the ray still
  /// needs to look (its nearest hit so far, else `reach`). Where the
  /// ray cannot walk the grid (it starts far out, or would cross too many cells) every collider
  /// is visited. Answers must not depend on the order of the visits.
  using RayVisit = float (*)(void* context, std::size_t index);
  void WalkRay(Vector3 origin, Vector3 dir, float reach, RayVisit visit, void* context);

  void SetIgnored(std::uint64_t a, std::uint64_t b, bool ignore);
  bool IsIgnored(std::uint64_t a, std::uint64_t b) const;

  const std::vector<Collider*>& colliders() const { return colliders_; }
  /// The world shape of each collider, in the order of colliders(); current once Sync() ran.
  const std::vector<ShapeOf>& shapes() const { return shapes_; }
  /// The padded box of each shape, in the same order.
  const std::vector<PaddedBox>& paddedBoxes() const { return boxes_; }

  /// A transform's local values or parent changed (Transform::Moved): the colliders at and below
  /// it get fresh shapes at the next Sync. ForgetMoved is for a transform going away first.
  void NoteMoved(Transform& t);
  void ForgetMoved(Transform& t);
  /// A collider's own centre or size changed.
  void Reshape(const Collider& c);
  /// Brings the shapes of the colliders below every moved transform up to date; called before
  /// each step's contacts and each query, so answers always reflect the transforms as they are.
  void Sync();
  int contactCount() const { return static_cast<int>(touching_.size()); }

  Vector3 gravity = {0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;

  void FixedStep() override;

 private:
  struct PairKey {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    friend constexpr bool operator==(PairKey, PairKey) = default;
    friend constexpr bool operator<(PairKey a, PairKey b) {
      return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi;
    }
  };
  static PairKey MakeKey(std::uint64_t a, std::uint64_t b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
  }

  /// Where a collider sits in the grid: the cells its padded box covers on x and z, unless it
  /// is large (in `large_`, met by everything). Kept beside colliders_, in the same order.
  struct Cells {
    bool listed = false;  // in the grid (or in large_)
    bool large = false;
    std::int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    friend constexpr bool operator==(const Cells&, const Cells&) = default;
  };
  /// One collider in one bucket: the buckets are lists through a shared pool of nodes, so a
  /// collider moving to other cells reuses the nodes it leaves.
  struct Node {
    Collider* collider = nullptr;
    std::uint64_t index = 0;  // its creation index
    std::uint32_t next = 0;
  };
  struct Candidate {
    PairKey key;
    std::uint32_t lo = 0;  // index into colliders_ of key.lo
    std::uint32_t hi = 0;
  };
  struct ContactEvent {
    Ref<Collider> first;  // created first
    Ref<Collider> second;
    bool trigger = false;
    Vector3 point;
  };

  void Join();
  void Leave();
  void Integrate(float dt);
  void Detect();
  /// Lays the grid out afresh for the colliders there are now (a cell size fitting their size).
  void RebuildGrid();
  void PrepareGrid();
  Cells CellsOf(const ShapeOf& shape) const;
  void EnterGrid(std::size_t at);
  void LeaveGrid(std::size_t at);
  /// A collider's shape changed: it moves to the cells of its new shape, if those differ.
  void Regrid(std::size_t at);
  void GatherPartners(std::uint32_t a);
  template <class Each>
  void ForEachNodeIn(std::int32_t x, std::int32_t z, Each&& each) const;
  void Dispatch();

  std::uint64_t creationCounter_ = 0;
  int members_ = 0;
  Engine* engine_ = nullptr;
  std::vector<Collider*> colliders_;  // awake, by creation index
  std::vector<ShapeOf> shapes_;       // of colliders_, same order
  std::vector<PaddedBox> boxes_;      // of shapes_, same order
  std::vector<Transform*> moved_;     // since the last Sync; null where one went away
  std::vector<Transform*> walk_;      // Sync's stack
  std::vector<Rigidbody*> bodies_;    // awake, by creation index
  std::vector<PairKey> ignored_;      // sorted
  std::vector<PairKey> touching_;     // sorted: the pairs in contact after the last step
  // The broad phase: a uniform grid on x and z that lasts. A collider enters it when it joins,
  // moves between cells only when its shape leaves the cells it covered, and leaves it when it
  // goes; the layout is made again only when the number of colliders has changed a lot since
  // (the cell size fits their mean size). Cells are hashed into buckets; a bucket shared by two
  // far cells only costs an exact test that fails. Answers never depend on the grid: it only
  // decides which pairs get the exact test.
  std::vector<Cells> cells_;            // of colliders_, same order
  std::vector<Collider*> large_;        // covering too many cells, or far out: met by all
  std::vector<std::uint32_t> heads_;    // per bucket its first node, or kNoNode
  std::vector<Node> nodes_;
  std::uint32_t freeNodes_ = 0;         // first free node, or kNoNode
  std::size_t gridBuiltFor_ = 0;        // colliders when the layout was made; 0: none yet
  std::int32_t gridX0_ = 0, gridX1_ = -1, gridZ0_ = 0, gridZ1_ = -1;  // cells in use, at most
  std::vector<unsigned char> active_;   // per collider, this step
  std::vector<std::uint32_t> seenBy_;   // per collider: the last one that gathered it, plus one
  std::vector<std::uint32_t> rayStamp_;  // per collider: the last ray that visited it
  std::uint32_t rayCount_ = 0;
  std::vector<std::uint32_t> partners_;
  float cellSize_ = 1.0f;
  std::uint32_t bucketMask_ = 0;
  std::vector<Candidate> current_;      // by key
  std::vector<ContactEvent> events_;
};

}  // namespace detail
}  // namespace fieldops
