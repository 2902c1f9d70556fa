#include "engine/internal/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/box_collider.h"
#include "engine/objects/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"

namespace fieldops::detail {

namespace {

/// Where `item` goes (or is) in `v`, which is sorted by creation index.
template <class T>
std::size_t PlaceOf(const std::vector<T*>& v, std::uint64_t index) {
  return static_cast<std::size_t>(
      std::lower_bound(v.begin(), v.end(), index,
                       [](const T* e, std::uint64_t i) { return e->creationIndex() < i; }) -
      v.begin());
}

template <class T>
std::size_t InsertByIndex(std::vector<T*>& v, T* item, std::uint64_t index) {
  const std::size_t at = PlaceOf(v, index);
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), item);
  return at;
}

Bounds BoundsOf(const ShapeOf& s) { return Bounds(s.center, s.extents * 2.0f); }

}  // namespace

// --- Shapes ---

ShapeOf ShapeOf::From(const Collider& c) {
  // One walk up the parent chain for both the centre and the world scale, with the arithmetic of
  // Transform::TransformPoint and Transform::lossyScale, so the results are theirs to the bit.
  Vector3 center = c.center();
  Vector3 scale = Vector3::one();
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    center = t->localRotation() * Vector3::Scale(t->localScale(), center) + t->localPosition();
    scale = Vector3::Scale(t->localScale(), scale);
  }
  ShapeOf s;
  s.shape = c.shape();
  s.center = center;
  if (s.shape == Collider::Shape::Sphere) {
    s.radius = static_cast<const SphereCollider&>(c).radius() *
               Mathf::Max(Mathf::Abs(scale.x), Mathf::Max(Mathf::Abs(scale.y), Mathf::Abs(scale.z)));
    s.extents = {s.radius, s.radius, s.radius};
  } else {
    const Vector3 size = static_cast<const BoxCollider&>(c).size();
    s.extents = {size.x * Mathf::Abs(scale.x) * 0.5f, size.y * Mathf::Abs(scale.y) * 0.5f,
                 size.z * Mathf::Abs(scale.z) * 0.5f};
  }
  return s;
}

PaddedBox PaddedBox::From(const ShapeOf& s) {
  const float c[3] = {s.center.x, s.center.y, s.center.z};
  const float e[3] = {s.extents.x, s.extents.y, s.extents.z};
  PaddedBox b;
  for (int i = 0; i < 3; ++i) {
    const float pad = 1e-4f * (Mathf::Abs(c[i]) + e[i]);
    b.lo[i] = c[i] - e[i] - pad;
    b.hi[i] = c[i] + e[i] + pad;
  }
  return b;
}

bool Overlap(const ShapeOf& a, const ShapeOf& b, Vector3* point) {
  using Shape = Collider::Shape;
  if (a.shape == Shape::Sphere && b.shape == Shape::Sphere) {
    const Vector3 d = b.center - a.center;
    const float reach = a.radius + b.radius;
    if (d.sqrMagnitude() > reach * reach) return false;
    if (point != nullptr) *point = a.center + d.normalized() * a.radius;
    return true;
  }
  if (a.shape == Shape::Box && b.shape == Shape::Box) {
    const Bounds ba = BoundsOf(a);
    const Bounds bb = BoundsOf(b);
    if (!ba.Intersects(bb)) return false;
    if (point != nullptr) {
      const Vector3 lo{Mathf::Max(ba.min().x, bb.min().x), Mathf::Max(ba.min().y, bb.min().y),
                       Mathf::Max(ba.min().z, bb.min().z)};
      const Vector3 hi{Mathf::Min(ba.max().x, bb.max().x), Mathf::Min(ba.max().y, bb.max().y),
                       Mathf::Min(ba.max().z, bb.max().z)};
      *point = (lo + hi) * 0.5f;
    }
    return true;
  }
  const ShapeOf& sphere = a.shape == Shape::Sphere ? a : b;
  const ShapeOf& box = a.shape == Shape::Sphere ? b : a;
  const Vector3 q = BoundsOf(box).ClosestPoint(sphere.center);
  if ((q - sphere.center).sqrMagnitude() > sphere.radius * sphere.radius) return false;
  if (point != nullptr) *point = q;
  return true;
}

bool RayEnter(const ShapeOf& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
              Vector3& normal) {
  if (s.shape == Collider::Shape::Sphere) {
    const Vector3 m = origin - s.center;
    const float c = Vector3::Dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) return false;  // starts inside
    const float b = Vector3::Dot(m, dir);
    if (b > 0.0f) return false;  // points away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    distance = t;
    const Vector3 p = origin + dir * t;
    normal = s.radius > 0.0f ? (p - s.center) / s.radius : -dir;
    return true;
  }
  const Bounds box = BoundsOf(s);
  if (box.Contains(origin)) return false;
  const Vector3 lo = box.min();
  const Vector3 hi = box.max();
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float l[3] = {lo.x, lo.y, lo.z};
  const float h[3] = {hi.x, hi.y, hi.z};
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (o[i] < l[i] || o[i] > h[i]) return false;
      continue;
    }
    float t1 = (l[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = Mathf::Min(exit, t2);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
  distance = enter;
  normal = Vector3::zero();
  const float n = d[axis] > 0.0f ? -1.0f : 1.0f;
  if (axis == 0) normal.x = n;
  if (axis == 1) normal.y = n;
  if (axis == 2) normal.z = n;
  return true;
}

// --- World ---

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders may be torn down by an Engine that outlives static destruction.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

void PhysicsWorld::Join() {
  ++members_;
  // AddSystem ignores a second registration, so this also heals a world whose last engine went
  // away while members were still alive.
  if (Engine* e = Engine::currentOrNull(); e != nullptr) {
    e->AddSystem(*this);
    engine_ = e;
  }
}

void PhysicsWorld::Leave() {
  if (--members_ > 0) return;
  members_ = 0;
  if (engine_ != nullptr && Engine::currentOrNull() == engine_) engine_->RemoveSystem(*this);
  engine_ = nullptr;
}

void PhysicsWorld::Register(Collider& c) {
  if (c.membership_.registered) return;
  c.membership_.registered = true;
  const std::size_t at = InsertByIndex(colliders_, &c, c.creationIndex());
  shapes_.insert(shapes_.begin() + static_cast<std::ptrdiff_t>(at), ShapeOf::From(c));
  boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(at), PaddedBox::From(shapes_[at]));
  cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(at), Cells{});
  if (gridBuiltFor_ > 0) EnterGrid(at);
  Transform& t = c.transform();
  t.onlyCollider_ = ++t.worldColliders_ == 1 ? &c : nullptr;
  Join();
}

void PhysicsWorld::Forget(Collider& c) {
  const std::uint64_t index = c.creationIndex();
  auto involves = [index](PairKey k) { return k.lo == index || k.hi == index; };
  ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(), involves), ignored_.end());
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
  if (!c.membership_.registered) return;
  c.membership_.registered = false;
  // The transform is the last component to go, so it is still there.
  Transform& t = c.transform();
  t.onlyCollider_ = nullptr;
  if (--t.worldColliders_ == 1) {
    GameObject& go = t.gameObject();
    for (int i = 1; i < go.componentCount(); ++i) {
      auto* other = dynamic_cast<Collider*>(&go.GetComponentAt(i));
      if (other != nullptr && other != &c && other->membership_.registered) t.onlyCollider_ = other;
    }
  }
  const std::size_t at = PlaceOf(colliders_, index);
  if (at < colliders_.size() && colliders_[at] == &c) {
    LeaveGrid(at);
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(at));
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(at));
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(at));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  Leave();
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.membership_.registered) return;
  b.membership_.registered = true;
  InsertByIndex(bodies_, &b, b.creationIndex());
  Join();
}

void PhysicsWorld::Forget(Rigidbody& b) {
  if (!b.membership_.registered) return;
  b.membership_.registered = false;
  const std::size_t at = PlaceOf(bodies_, b.creationIndex());
  if (at < bodies_.size() && bodies_[at] == &b) bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(at));
  Leave();
}

void NoteTransformMoved(Transform& t) { PhysicsWorld::Get().NoteMoved(t); }

void PhysicsWorld::NoteMoved(Transform& t) {
  // Without colliders nothing needs to know; one that joins later takes its shape as it joins.
  if (colliders_.empty()) return;
  t.movedSlot_ = static_cast<int>(moved_.size());
  moved_.push_back(&t);
}

void PhysicsWorld::ForgetMoved(Transform& t) {
  moved_[static_cast<std::size_t>(t.movedSlot_)] = nullptr;
  t.movedSlot_ = -1;
}

void PhysicsWorld::Reshape(const Collider& c) {
  if (!c.membership_.registered) return;
  const std::size_t at = PlaceOf(colliders_, c.creationIndex());
  if (at < colliders_.size() && colliders_[at] == &c) {
    shapes_[at] = ShapeOf::From(c);
    boxes_[at] = PaddedBox::From(shapes_[at]);
    Regrid(at);
  }
}

void PhysicsWorld::Sync() {
  for (Transform* moved : moved_) {
    if (moved == nullptr) continue;
    moved->movedSlot_ = -1;
    walk_.push_back(moved);
    while (!walk_.empty()) {
      Transform* t = walk_.back();
      walk_.pop_back();
      for (Transform* child : t->children_) walk_.push_back(child);
      if (t->onlyCollider_ != nullptr) {
        Reshape(*t->onlyCollider_);
      } else if (t->worldColliders_ > 0) {
        GameObject& go = t->gameObject();
        for (int i = 1; i < go.componentCount(); ++i) {
          if (auto* c = dynamic_cast<const Collider*>(&go.GetComponentAt(i))) Reshape(*c);
        }
      }
    }
  }
  moved_.clear();
}

void PhysicsWorld::SetIgnored(std::uint64_t a, std::uint64_t b, bool ignore) {
  if (a == b) return;
  const PairKey key = MakeKey(a, b);
  auto at = std::lower_bound(ignored_.begin(), ignored_.end(), key);
  const bool present = at != ignored_.end() && *at == key;
  if (ignore && !present) {
    // Grown in large steps: a mission keeps ignoring new pairs (bodies against the living) and
    // each growth would be an allocation in the middle of a fight.
    if (ignored_.size() == ignored_.capacity()) {
      const auto offset = at - ignored_.begin();
      ignored_.reserve(std::max<std::size_t>(1024, ignored_.capacity() * 2));
      at = ignored_.begin() + offset;
    }
    ignored_.insert(at, key);
  }
  if (!ignore && present) ignored_.erase(at);
}

bool PhysicsWorld::IsIgnored(std::uint64_t a, std::uint64_t b) const {
  if (ignored_.empty()) return false;
  return std::binary_search(ignored_.begin(), ignored_.end(), MakeKey(a, b));
}

void PhysicsWorld::FixedStep() {
  Integrate(Time::fixedDeltaTime());
  Detect();
  Dispatch();
}

void PhysicsWorld::Integrate(float dt) {
  // Index loop: nothing registers during integration, but stay safe if a transform hook ever does.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->isActiveAndEnabled()) b->Integrate(dt, gravity);
  }
}

namespace {

// A collider covering more cells than this is kept out of the grid (floors, big trigger volumes).
constexpr std::int64_t kMaxCellsPerCollider = 16;
// One this many cells or more from the world's origin is far out (a stray object): kept out of the
// grid too, so that the cells in use stay a small area a ray can walk.
constexpr float kFarCells = 1 << 16;
// Cells a ray walks at most; a longer walk tests every collider instead.
constexpr int kMaxRayCells = 4096;
constexpr std::uint32_t kNoNode = 0xffffffffu;

std::uint32_t HashCell(std::int32_t x, std::int32_t z) {
  return (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(z) * 19349663u);
}

}  // namespace

PhysicsWorld::Cells PhysicsWorld::CellsOf(const ShapeOf& shape) const {
  Cells cells;
  cells.listed = true;
  const Vector3 c = shape.center;
  const Vector3 e = shape.extents;
  // Padded, so float rounding in the exact test can never find a pair the grid missed.
  const float pad = 1e-3f * cellSize_ + 1e-5f * (Mathf::Abs(c.x) + Mathf::Abs(c.z) + e.x + e.z);
  const float lo[2] = {(c.x - e.x - pad) / cellSize_, (c.z - e.z - pad) / cellSize_};
  const float hi[2] = {(c.x + e.x + pad) / cellSize_, (c.z + e.z + pad) / cellSize_};
  for (int i = 0; i < 2; ++i) {
    // Not finite, or far out: met by everything instead.
    if (!(lo[i] > -kFarCells && hi[i] < kFarCells)) {
      cells.large = true;
      return cells;
    }
  }
  cells.x0 = static_cast<std::int32_t>(std::floor(lo[0]));
  cells.x1 = static_cast<std::int32_t>(std::floor(hi[0]));
  cells.z0 = static_cast<std::int32_t>(std::floor(lo[1]));
  cells.z1 = static_cast<std::int32_t>(std::floor(hi[1]));
  const std::int64_t count = (std::int64_t{cells.x1} - cells.x0 + 1) * (std::int64_t{cells.z1} - cells.z0 + 1);
  if (count > kMaxCellsPerCollider) cells = Cells{true, true, 0, 0, 0, 0};
  return cells;
}

template <class Each>
void PhysicsWorld::ForEachNodeIn(std::int32_t x, std::int32_t z, Each&& each) const {
  for (std::uint32_t k = heads_[HashCell(x, z) & bucketMask_]; k != kNoNode; k = nodes_[k].next) each(nodes_[k]);
}

void PhysicsWorld::EnterGrid(std::size_t at) {
  Cells cells = CellsOf(shapes_[at]);
  Collider* c = colliders_[at];
  if (cells.large) {
    large_.push_back(c);
  } else {
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
      for (std::int32_t z = cells.z0; z <= cells.z1; ++z) {
        std::uint32_t node = freeNodes_;
        if (node != kNoNode) {
          freeNodes_ = nodes_[node].next;
        } else {
          node = static_cast<std::uint32_t>(nodes_.size());
          nodes_.push_back({});
        }
        std::uint32_t& head = heads_[HashCell(x, z) & bucketMask_];
        nodes_[node] = Node{c, c->creationIndex(), head};
        head = node;
      }
    }
    gridX0_ = std::min(gridX0_, cells.x0);
    gridX1_ = std::max(gridX1_, cells.x1);
    gridZ0_ = std::min(gridZ0_, cells.z0);
    gridZ1_ = std::max(gridZ1_, cells.z1);
  }
  cells_[at] = cells;
}

void PhysicsWorld::LeaveGrid(std::size_t at) {
  Cells& cells = cells_[at];
  if (!cells.listed) return;
  Collider* c = colliders_[at];
  if (cells.large) {
    large_.erase(std::find(large_.begin(), large_.end(), c));
  } else {
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
      for (std::int32_t z = cells.z0; z <= cells.z1; ++z) {
        // One of this collider's nodes in the cell's bucket goes back to the pool.
        std::uint32_t* link = &heads_[HashCell(x, z) & bucketMask_];
        while (*link != kNoNode && nodes_[*link].collider != c) link = &nodes_[*link].next;
        if (*link == kNoNode) continue;
        const std::uint32_t node = *link;
        *link = nodes_[node].next;
        nodes_[node] = Node{nullptr, 0, freeNodes_};
        freeNodes_ = node;
      }
    }
  }
  cells.listed = false;
}

void PhysicsWorld::Regrid(std::size_t at) {
  if (!cells_[at].listed) return;
  // Most moves stay within the cells the shape covered: nothing to do.
  if (CellsOf(shapes_[at]) == cells_[at]) return;
  LeaveGrid(at);
  EnterGrid(at);
}

void PhysicsWorld::RebuildGrid() {
  double sizeSum = 0.0;
  std::size_t sized = 0;
  for (const ShapeOf& shape : shapes_) {
    const float size = 2.0f * Mathf::Max(shape.extents.x, shape.extents.z);
    if (std::isfinite(size)) {
      sizeSum += size;
      ++sized;
    }
  }
  // Cells about twice the mean shape: most shapes cover one to four cells.
  const double mean = sized == 0 ? 1.0 : sizeSum / static_cast<double>(sized);
  cellSize_ = static_cast<float>(std::max(2.0 * mean, 1e-3));
  std::size_t buckets = 16;
  while (buckets < 4 * colliders_.size()) buckets *= 2;
  bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
  heads_.assign(buckets, kNoNode);
  nodes_.clear();
  freeNodes_ = kNoNode;
  large_.clear();
  gridX0_ = gridZ0_ = std::numeric_limits<std::int32_t>::max();
  gridX1_ = gridZ1_ = std::numeric_limits<std::int32_t>::min();
  for (Cells& cells : cells_) cells.listed = false;
  for (std::size_t at = 0; at < colliders_.size(); ++at) EnterGrid(at);
  gridBuiltFor_ = std::max<std::size_t>(colliders_.size(), 1);
}

void PhysicsWorld::PrepareGrid() {
  // Laid out again only when the colliders have become many more or far fewer than it was made
  // for, so its cells keep fitting them; otherwise it lasts.
  const std::size_t n = std::max<std::size_t>(colliders_.size(), 1);
  if (gridBuiltFor_ == 0 || n > 2 * gridBuiltFor_ || 2 * n < gridBuiltFor_) RebuildGrid();
}

void PhysicsWorld::Detect() {
  Sync();
  PrepareGrid();
  const std::size_t n = colliders_.size();
  active_.resize(n);
  for (std::size_t i = 0; i < n; ++i) active_[i] = colliders_[i]->isActiveAndEnabled() ? 1 : 0;
  seenBy_.assign(n, 0);

  // Colliders are in creation order and each one's partners come out sorted, so the candidates
  // are produced in key order: the order contacts are reported in.
  current_.clear();
  for (std::uint32_t i = 0; i < n; ++i) {
    if (active_[i] == 0) continue;
    GatherPartners(i);
    const Collider& a = *colliders_[i];
    for (std::uint32_t j : partners_) {
      if (active_[j] == 0) continue;
      const Collider& b = *colliders_[j];
      if (&a.gameObject() == &b.gameObject()) continue;
      if (!Overlap(shapes_[i], shapes_[j], nullptr)) continue;
      if (IsIgnored(a.creationIndex(), b.creationIndex())) continue;
      Candidate cand;
      cand.key = MakeKey(a.creationIndex(), b.creationIndex());
      cand.lo = i;
      cand.hi = j;
      current_.push_back(cand);
    }
  }

  // New contacts are those not touching after the previous step.
  events_.clear();
  std::size_t t = 0;
  for (const Candidate& cand : current_) {
    while (t < touching_.size() && touching_[t] < cand.key) ++t;
    if (t < touching_.size() && touching_[t] == cand.key) continue;
    Collider* lo = colliders_[cand.lo];
    Collider* hi = colliders_[cand.hi];
    ContactEvent e;
    e.first = lo;
    e.second = hi;
    e.trigger = lo->isTrigger() || hi->isTrigger();
    Overlap(shapes_[cand.lo], shapes_[cand.hi], &e.point);
    events_.push_back(std::move(e));
  }
  touching_.clear();
  for (const Candidate& cand : current_) touching_.push_back(cand.key);
}

void PhysicsWorld::GatherPartners(std::uint32_t a) {
  // The colliders after `a` that may touch it, each once, in creation order.
  partners_.clear();
  const std::size_t n = colliders_.size();
  if (cells_[a].large) {
    for (std::uint32_t b = a + 1; b < n; ++b) partners_.push_back(b);
    return;
  }
  const std::uint32_t stamp = a + 1;
  const std::uint64_t self = colliders_[a]->creationIndex();
  auto take = [&](std::uint64_t index) {
    if (index <= self) return;
    const auto b = static_cast<std::uint32_t>(PlaceOf(colliders_, index));
    if (seenBy_[b] == stamp) return;
    seenBy_[b] = stamp;
    partners_.push_back(b);
  };
  const Cells& cells = cells_[a];
  for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
    for (std::int32_t z = cells.z0; z <= cells.z1; ++z) ForEachNodeIn(x, z, [&](const Node& node) { take(node.index); });
  }
  for (const Collider* b : large_) take(b->creationIndex());
  std::sort(partners_.begin(), partners_.end());
}

void PhysicsWorld::WalkRay(Vector3 origin, Vector3 dir, float reach, RayVisit visit, void* context) {
  Sync();
  PrepareGrid();
  const std::size_t n = colliders_.size();
  rayStamp_.resize(n, 0);
  if (++rayCount_ == 0) {
    std::fill(rayStamp_.begin(), rayStamp_.end(), 0);
    rayCount_ = 1;
  }
  float best = reach;
  auto offer = [&](std::size_t i) {
    if (rayStamp_[i] == rayCount_) return;
    rayStamp_[i] = rayCount_;
    best = visit(context, i);
  };
  auto offerAll = [&] {
    for (std::size_t i = 0; i < n; ++i) offer(i);
  };
  for (const Collider* c : large_) offer(PlaceOf(colliders_, c->creationIndex()));
  if (gridX1_ < gridX0_ || gridZ1_ < gridZ0_) return;  // nothing in the cells
  const double cs = cellSize_;
  const double o[2] = {origin.x, origin.z};
  const double d[2] = {dir.x, dir.z};
  // A ray from far out would walk too far to its first cell: every collider instead.
  if (!(std::fabs(o[0]) < 1e6 && std::fabs(o[1]) < 1e6)) return offerAll();
  // The stretch of the ray over the cells in use.
  const double lo[2] = {gridX0_ * cs, gridZ0_ * cs};
  const double hi[2] = {(gridX1_ + 1.0) * cs, (gridZ1_ + 1.0) * cs};
  double t0 = 0.0;
  double t1 = reach;  // may be infinite
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0.0) {
      if (o[i] < lo[i] || o[i] > hi[i]) return;
      continue;
    }
    double ta = (lo[i] - o[i]) / d[i];
    double tb = (hi[i] - o[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (!(t0 <= t1)) return;
  // Amanatides and Woo's walk through the cells the ray crosses on x and z, nearest first. A
  // cell's colliders are padded into its neighbours, so a ray through a corner misses nothing.
  std::int32_t cell[2];
  std::int32_t step[2];
  double next[2];
  double delta[2];
  const std::int32_t first[2] = {gridX0_, gridZ0_};
  const std::int32_t last[2] = {gridX1_, gridZ1_};
  for (int i = 0; i < 2; ++i) {
    const double at = std::floor((o[i] + d[i] * t0) / cs);
    cell[i] = static_cast<std::int32_t>(std::clamp(at, static_cast<double>(first[i]), static_cast<double>(last[i])));
    step[i] = d[i] > 0.0 ? 1 : (d[i] < 0.0 ? -1 : 0);
    next[i] = step[i] == 0 ? std::numeric_limits<double>::infinity()
                           : ((cell[i] + (step[i] > 0 ? 1.0 : 0.0)) * cs - o[i]) / d[i];
    delta[i] = step[i] == 0 ? std::numeric_limits<double>::infinity() : cs / std::fabs(d[i]);
  }
  for (int walked = 0; walked < kMaxRayCells; ++walked) {
    ForEachNodeIn(cell[0], cell[1], [&](const Node& node) { offer(PlaceOf(colliders_, node.index)); });
    const int axis = next[0] < next[1] ? 0 : 1;
    const double enter = next[axis];
    // The next cell starts beyond the ray's reach, or beyond its nearest hit by a cell's margin.
    if (enter > t1 || enter > static_cast<double>(best) + cs) return;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
    if (cell[axis] < first[axis] || cell[axis] > last[axis]) return;
  }
  offerAll();
}

void PhysicsWorld::Dispatch() {
  if (events_.empty()) return;
  Engine* engine = Engine::currentOrNull();
  if (engine == nullptr) return;
  auto velocityOf = [](const Collider& c) {
    const Rigidbody* rb = c.attachedRigidbody();
    return rb != nullptr ? rb->velocity() : Vector3::zero();
  };
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const ContactEvent& e = events_[i];
    // Each delivery may deactivate or destroy things; re-check both parties every time.
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.first.get() : e.second.get();
      Collider* other = side == 0 ? e.second.get() : e.first.get();
      if (self == nullptr || other == nullptr) break;
      if (e.trigger) {
        engine->SendTriggerEnter(self->gameObject(), *other);
      } else {
        Collision collision;
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.point = e.point;
        collision.relativeVelocity = velocityOf(*other) - velocityOf(*self);
        engine->SendCollisionEnter(self->gameObject(), collision);
      }
    }
  }
  events_.clear();
}

}  // namespace fieldops::detail
