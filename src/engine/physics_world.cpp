/*
 * Runs the physics step: moves the bodies, finds overlapping colliders and reports the pairs that
 * have just begun to touch. Members sit in lists ordered by creation index, and contacts are
 * sorted by keys made from the same indices, so delivery order does not hang on memory addresses.
 * Detect leaves the step's pairs in touching_, which the next Detect compares against to tell new
 * contacts from lasting ones. Overlap and RayEnter work on ShapeOf values, in which a box is
 * axis-aligned.
 */
#include "engine/internal/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/sphere_collider.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace fieldops::detail {

namespace {

// Keeps the vector sorted even when members register in another order than they were created:
// index 5 goes between 3 and 8. EraseByIndex relies on that order.
template <class T>
void InsertByIndex(std::vector<T*>& v, T* item, std::uint64_t index) {
  auto at = std::upper_bound(v.begin(), v.end(), index,
                             [](std::uint64_t i, const T* e) { return i < e->creationIndex(); });
  v.insert(at, item);
}

template <class T>
void EraseByIndex(std::vector<T*>& v, const T* item, std::uint64_t index) {
  // The search finds only the place for the index; comparing the pointer as well means an item
  // that is not in the list erases nothing.
  auto at = std::lower_bound(v.begin(), v.end(), index,
                             [](const T* e, std::uint64_t i) { return e->creationIndex() < i; });
  if (at != v.end() && *at == item) v.erase(at);
}

// Extents are half sizes and Bounds takes the full size, hence the doubling.
Bounds BoundsOf(const ShapeOf& s) { return Bounds(s.center, s.extents * 2.0f); }

}  // namespace

// --- Shapes ---

ShapeOf ShapeOf::From(const Collider& c) {
  ShapeOf s;
  s.shape = c.shape();
  s.center = c.worldCenter();
  if (s.shape == Collider::Shape::Sphere) {
    s.radius = static_cast<const SphereCollider&>(c).worldRadius();
    s.extents = {s.radius, s.radius, s.radius};
  } else {
    s.extents = static_cast<const BoxCollider&>(c).worldExtents();
  }
  return s;
}

bool Overlap(const ShapeOf& a, const ShapeOf& b, Vector3* point) {
  using Shape = Collider::Shape;
  if (a.shape == Shape::Sphere && b.shape == Shape::Sphere) {
    const Vector3 d = b.center - a.center;
    const float reach = a.radius + b.radius;
    // Compares squares to avoid a root. Exact contact counts as overlap: radii 1 and 2 at distance
    // 3 give 9 > 9, which is false.
    if (d.sqrMagnitude() > reach * reach) return false;
    // This point lies on the surface of a, towards b, so swapping the arguments can change it.
    if (point != nullptr) *point = a.center + d.normalized() * a.radius;
    return true;
  }
  if (a.shape == Shape::Box && b.shape == Shape::Box) {
    const Bounds ba = BoundsOf(a);
    const Bounds bb = BoundsOf(b);
    if (!ba.Intersects(bb)) return false;
    if (point != nullptr) {
      // The shared region runs from the larger minimum to the smaller maximum, and its middle is
      // the contact point: x ranges 0..2 and 1..3 share 1..2, giving 1.5.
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
  // The spot in the box nearest the sphere's centre decides the test and doubles as the contact
  // point.
  const Vector3 q = BoundsOf(box).ClosestPoint(sphere.center);
  if ((q - sphere.center).sqrMagnitude() > sphere.radius * sphere.radius) return false;
  if (point != nullptr) *point = q;
  return true;
}

bool RayEnter(const ShapeOf& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
              Vector3& normal) {
  if (s.shape == Collider::Shape::Sphere) {
    // Solves for the distance along the ray with the squared length of dir taken as 1, so dir must
    // be normalized. With the origin 5 in front of the centre and radius 1, c is 24, b is -5 and
    // disc is 1, so the ray enters at t = 4.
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
    // A sphere of radius 0 has no surface direction to divide out, so the normal simply faces back
    // along the ray.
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
  // Narrows the stretch of the ray that lies between the box's faces, axis by axis. Along x from
  // -5 towards a box spanning -1..1, t1 is 4 and t2 is 6, so enter becomes 4 and the normal -1 on
  // x.
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, so it either misses or this axis sets no
    // limit. Dividing here could yield NaN from 0 / 0.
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
  // axis stays -1 when dir is zero on all three axes; a negative enter means the box lies behind
  // the origin.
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
  // engine_ is only compared until it proves to be the current engine, so a stale pointer to one
  // that has gone is not followed.
  if (engine_ != nullptr && Engine::currentOrNull() == engine_) engine_->RemoveSystem(*this);
  engine_ = nullptr;
}

void PhysicsWorld::Register(Collider& c) {
  if (c.membership_.registered) return;
  c.membership_.registered = true;
  InsertByIndex(colliders_, &c, c.creationIndex());
  Join();
}

void PhysicsWorld::Forget(Collider& c) {
  // Pairs go before the registered check because SetIgnored accepts indices of colliders that have
  // not woken yet. remove_if keeps the remaining order, which the binary search in ignored_ and
  // the merge in Detect need.
  const std::uint64_t index = c.creationIndex();
  auto involves = [index](PairKey k) { return k.lo == index || k.hi == index; };
  ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(), involves), ignored_.end());
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
  if (!c.membership_.registered) return;
  c.membership_.registered = false;
  EraseByIndex(colliders_, &c, index);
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
  EraseByIndex(bodies_, &b, b.creationIndex());
  Leave();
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
      // reserve invalidates iterators, so the insertion place is carried over as an offset.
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
  // Bodies move first so that Detect sees this step's positions; handlers run last, when the lists
  // Detect loops over are no longer in use.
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

void PhysicsWorld::Detect() {
  proxies_.clear();
  for (Collider* c : colliders_) {
    if (!c->isActiveAndEnabled()) continue;
    Proxy p;
    p.collider = c;
    p.object = &c->gameObject();
    p.index = c->creationIndex();
    p.trigger = c->isTrigger();
    p.shape = ShapeOf::From(*c);
    p.minX = p.shape.center.x - p.shape.extents.x;
    p.maxX = p.shape.center.x + p.shape.extents.x;
    proxies_.push_back(p);
  }
  // Sweep along x; the creation index breaks ties so the order never depends on addresses.
  std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) {
    return a.minX != b.minX ? a.minX < b.minX : a.index < b.index;
  });

  current_.clear();
  for (std::size_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& a = proxies_[i];
    // With proxies sorted by minX, the first one starting beyond a.maxX ends the search, since all
    // later ones start no earlier. If a spans 0..2, starts at 1 and 2 are tested and a start at 3
    // stops the loop.
    for (std::size_t j = i + 1; j < proxies_.size() && proxies_[j].minX <= a.maxX; ++j) {
      const Proxy& b = proxies_[j];
      if (a.object == b.object) continue;
      if (!Overlap(a.shape, b.shape, nullptr)) continue;
      // An ignored pair stays out of current_ and therefore out of touching_, so if it is still
      // overlapping when the ignore is lifted, it is reported as a new contact.
      if (IsIgnored(a.index, b.index)) continue;
      Candidate cand;
      cand.key = MakeKey(a.index, b.index);
      // Sweep order follows position, so the two slots are swapped where needed to make lo the
      // collider created first.
      cand.lo = static_cast<std::uint32_t>(a.index < b.index ? i : j);
      cand.hi = static_cast<std::uint32_t>(a.index < b.index ? j : i);
      current_.push_back(cand);
    }
  }
  std::sort(current_.begin(), current_.end(),
            [](const Candidate& a, const Candidate& b) { return a.key < b.key; });

  // New contacts are those not touching after the previous step.
  events_.clear();
  // Both lists are sorted by key, so one forward walk finds the new pairs: with A and C touching
  // before and A, B, C now, only B makes an event.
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
    // The point is worked out only for new contacts, sparing the sweep that cost.
    Overlap(lo.shape, hi.shape, &e.point);
    events_.push_back(std::move(e));
  }
  // Replaced before Dispatch, so a collider forgotten by a handler is removed from the fresh list.
  // A pair that has parted drops out here and is reported again when it next meets.
  touching_.clear();
  for (const Candidate& cand : current_) touching_.push_back(cand.key);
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
      // If the first delivery destroyed either party, the second side is skipped.
      if (self == nullptr || other == nullptr) break;
      if (e.trigger) {
        engine->SendTriggerEnter(self->gameObject(), *other);
      } else {
        Collision collision;
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.point = e.point;
        // Seen from the receiver: with other at 3 and self at 1 along an axis it is 2, and the
        // other side gets -2 if neither velocity changes in between. A collider without a body
        // counts as still.
        collision.relativeVelocity = velocityOf(*other) - velocityOf(*self);
        engine->SendCollisionEnter(self->gameObject(), collision);
      }
    }
  }
  events_.clear();
}

}  // namespace fieldops::detail
