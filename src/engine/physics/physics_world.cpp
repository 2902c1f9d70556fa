#include "engine/internal/physics_world.h"

#include <algorithm>
#include <cmath>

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

// A proxy covering more cells than this is kept out of the grid (floors, big trigger volumes).
constexpr std::int64_t kMaxCellsPerProxy = 16;
// Cell coordinates are clamped into this range; clamping keeps overlapping ranges overlapping.
constexpr float kCellLimit = 1 << 20;

std::int32_t CellOf(float v, float cellSize) {
  const float c = std::floor(v / cellSize);
  return static_cast<std::int32_t>(Mathf::Clamp(c, -kCellLimit, kCellLimit));
}

std::uint32_t HashCell(std::int32_t x, std::int32_t z) {
  return (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(z) * 19349663u);
}

}  // namespace

void PhysicsWorld::Detect() {
  Sync();
  proxies_.clear();
  double sizeSum = 0.0;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (!c->isActiveAndEnabled()) continue;
    Proxy p;
    p.collider = c;
    p.object = &c->gameObject();
    p.index = c->creationIndex();
    p.trigger = c->isTrigger();
    p.shape = shapes_[i];
    const float size = 2.0f * Mathf::Max(p.shape.extents.x, p.shape.extents.z);
    if (std::isfinite(size)) sizeSum += size;
    proxies_.push_back(p);
  }
  // Cells about twice the mean shape: most shapes cover one to four cells.
  const double mean = proxies_.empty() ? 1.0 : sizeSum / static_cast<double>(proxies_.size());
  cellSize_ = static_cast<float>(std::max(2.0 * mean, 1e-3));
  BuildGrid();

  // Proxies are in creation order and each one's partners come out sorted, so the candidates are
  // produced in key order: the order contacts are reported in.
  current_.clear();
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    GatherPartners(i);
    const Proxy& a = proxies_[i];
    for (std::uint32_t j : partners_) {
      const Proxy& b = proxies_[j];
      if (a.object == b.object) continue;
      if (!Overlap(a.shape, b.shape, nullptr)) continue;
      if (IsIgnored(a.index, b.index)) continue;
      Candidate cand;
      cand.key = MakeKey(a.index, b.index);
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
    const Proxy& lo = proxies_[cand.lo];
    const Proxy& hi = proxies_[cand.hi];
    ContactEvent e;
    e.first = lo.collider;
    e.second = hi.collider;
    e.trigger = lo.trigger || hi.trigger;
    Overlap(lo.shape, hi.shape, &e.point);
    events_.push_back(std::move(e));
  }
  touching_.clear();
  for (const Candidate& cand : current_) touching_.push_back(cand.key);
}

void PhysicsWorld::BuildGrid() {
  large_.clear();
  std::size_t entries = 0;
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    const Vector3 c = p.shape.center;
    const Vector3 e = p.shape.extents;
    // Padded, so float rounding in the exact test can never find a pair the grid missed.
    const float pad = 1e-3f * cellSize_ + 1e-5f * (Mathf::Abs(c.x) + Mathf::Abs(c.z) + e.x + e.z);
    const float lo[2] = {c.x - e.x - pad, c.z - e.z - pad};
    const float hi[2] = {c.x + e.x + pad, c.z + e.z + pad};
    if (!(std::isfinite(lo[0]) && std::isfinite(lo[1]) && std::isfinite(hi[0]) && std::isfinite(hi[1]))) {
      p.large = true;
      large_.push_back(i);
      continue;
    }
    p.large = false;
    p.cellX0 = CellOf(lo[0], cellSize_);
    p.cellX1 = CellOf(hi[0], cellSize_);
    p.cellZ0 = CellOf(lo[1], cellSize_);
    p.cellZ1 = CellOf(hi[1], cellSize_);
    const std::int64_t cells = (std::int64_t{p.cellX1} - p.cellX0 + 1) * (std::int64_t{p.cellZ1} - p.cellZ0 + 1);
    if (cells > kMaxCellsPerProxy) {
      p.large = true;
      large_.push_back(i);
      continue;
    }
    entries += static_cast<std::size_t>(cells);
  }
  std::size_t buckets = 16;
  while (buckets < 2 * entries) buckets *= 2;
  bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
  bucketStart_.assign(buckets + 1, 0);
  bucketItems_.resize(entries);
  auto forEachCell = [](const Proxy& p, auto&& f) {
    for (std::int32_t x = p.cellX0; x <= p.cellX1; ++x) {
      for (std::int32_t z = p.cellZ0; z <= p.cellZ1; ++z) f(HashCell(x, z));
    }
  };
  // Counting sort of (bucket, proxy): the count per bucket, summed into each bucket's end, then
  // each proxy placed just below its bucket's end, which leaves every entry at its bucket's start.
  for (const Proxy& p : proxies_) {
    if (!p.large) forEachCell(p, [&](std::uint32_t h) { ++bucketStart_[h & bucketMask_]; });
  }
  for (std::size_t b = 1; b < buckets; ++b) bucketStart_[b] += bucketStart_[b - 1];
  bucketStart_[buckets] = static_cast<std::uint32_t>(entries);
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    if (proxies_[i].large) continue;
    forEachCell(proxies_[i], [&](std::uint32_t h) { bucketItems_[--bucketStart_[h & bucketMask_]] = i; });
  }
  seenBy_.assign(proxies_.size(), 0);
}

void PhysicsWorld::GatherPartners(std::uint32_t a) {
  // The proxies after `a` that may touch it, each once, in creation order.
  partners_.clear();
  const std::uint32_t stamp = a + 1;
  auto take = [&](std::uint32_t b) {
    if (b <= a || seenBy_[b] == stamp) return;
    seenBy_[b] = stamp;
    partners_.push_back(b);
  };
  const Proxy& p = proxies_[a];
  if (p.large) {
    for (std::uint32_t b = a + 1; b < proxies_.size(); ++b) partners_.push_back(b);
    return;
  }
  for (std::int32_t x = p.cellX0; x <= p.cellX1; ++x) {
    for (std::int32_t z = p.cellZ0; z <= p.cellZ1; ++z) {
      const std::uint32_t bucket = HashCell(x, z) & bucketMask_;
      for (std::uint32_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) take(bucketItems_[k]);
    }
  }
  for (std::uint32_t b : large_) take(b);
  std::sort(partners_.begin(), partners_.end());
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
