/*
 * Implements the transform hierarchy: each node stores position, rotation and scale relative to
 * its parent, and world values are worked out on demand by walking the parent links. World setters
 * convert into the parent's space, store the local value and call Moved. SetParent joins these
 * parts: it checks the move, records the world pose, relinks the node, restores the pose and then
 * reports a change of activation. Sibling order is the order of the parent's child list.
 */
#include "engine/objects/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/internal/engine_state.h"
#include "engine/internal/physics_world.h"

namespace fieldops {
namespace {

// An axis scaled to zero cannot be undone, so it gives 0 instead of infinity or NaN, which would
// spread into stored positions and scales.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

// Only the local pose is copied. The parent, the children and the moved slot belong to the
// original's place in its hierarchy, so whoever makes the copy has to link it.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
  // A slot of 0 or more means the physics world still lists this transform, and that entry must go
  // before the memory does.
  if (movedSlot_ >= 0) detail::PhysicsWorld::Get().ForgetMoved(*this);
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  Vector3 p = localPoint;
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    // Scale, then rotate, then translate, at each level from here to the root. With a parent at x
    // = 10 and scale 2, unrotated, the parent maps local x = 1 to 1 * 2 + 10 = 12.
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  // Undo the chain from the root down to this transform.
  const Transform* chain[64];
  int depth = 0;
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (depth == 64) throw std::length_error("hierarchy deeper than 64 levels");
    chain[depth++] = t;
  }
  Vector3 p = worldPoint;
  // The links lead only upwards, so the chain was collected first and is now read backwards, root
  // first. Each level reverses TransformPoint's steps: subtract the position, undo the rotation,
  // divide by the scale. World x = 12 under a parent at 10 with scale 2 gives (12 - 10) / 2 = 1.
  for (int i = depth - 1; i >= 0; --i) {
    const Transform* t = chain[i];
    p = Quaternion::Inverse(t->localRotation_) * (p - t->localPosition_);
    p = {SafeDivide(p.x, t->localScale_.x), SafeDivide(p.y, t->localScale_.y),
         SafeDivide(p.z, t->localScale_.z)};
  }
  return p;
}

Vector3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 worldPosition) {
  const Vector3 local = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  // Setting an unchanged position does not count as a move, so Moved is skipped.
  if (SameBits(localPosition_, local)) return;
  localPosition_ = local;
  Moved();
}

Quaternion Transform::rotation() const {
  Quaternion r = localRotation_;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) r = t->localRotation_ * r;
  return r;
}

void Transform::SetRotation(Quaternion worldRotation) {
  Quaternion w = worldRotation.normalized();
  // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing keeps
  // rounding errors from building up over repeated calls.
  const Quaternion local = parent_ != nullptr ? (Quaternion::Inverse(parent_->rotation()) * w).normalized() : w;
  if (SameBits(localRotation_, local)) return;
  localRotation_ = local;
  Moved();
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Scales are multiplied axis by axis; the rotations between the levels do not enter the result.
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

void Transform::Translate(Vector3 translation, bool inWorldSpace) {
  SetPosition(position() + (inWorldSpace ? translation : TransformDirection(translation)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool inWorldSpace) {
  Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world axes; the local branch multiplies on the
    // right, which turns about the object's own axes.
    SetRotation(delta * rotation());
  } else {
    localRotation_ = (localRotation_ * delta).normalized();
    Moved();
  }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 d = worldTarget - position();
  // The limit applies to the squared distance, so it stands for a distance of 1e-6.
  if (d.sqrMagnitude() < 1e-12f) return;  // already there: no direction to look in
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  GameObject& go = gameObject();
  if (parent != nullptr) {
    // IsChildOf also returns true for the transform itself, so this rejects self-parenting as well
    // as cycles, either of which would make the parent walks endless. Both checks come before any
    // change, so a throw leaves the hierarchy as it was.
    if (parent->IsChildOf(*this)) {
      throw std::invalid_argument("Cannot put '" + go.name() + "' under '" +
                                  parent->gameObject().name() + "', which is inside it");
    }
    if (parent->gameObject().isTemplate() != go.isTemplate()) {
      throw std::invalid_argument("Cannot put '" + go.name() + "' under '" +
                                  parent->gameObject().name() +
                                  "': templates and scene objects do not mix");
    }
  }
  // The world pose and the active state depend on the old parent, so they must be read before the
  // link changes.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = go.activeInHierarchy();

  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  detail::ActivationChanged();
  // The child joins at the end, as the last sibling.
  if (parent != nullptr) parent->children_.push_back(this);
  detail::LayoutChanged();
  Moved();

  if (worldPositionStays) {
    if (parent != nullptr) {
      Vector3 ps = parent->lossyScale();
      // Dividing by the parent's world scale keeps the object's size: world scale 6 under a parent
      // of 3 gives local scale 2. An axis where the parent is 0 becomes 0.
      localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                     SafeDivide(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
    Moved();
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  // A loaded object follows its new parent's home (under a surviving object it survives too);
  // taken to the root it stays where it was.
  if (!go.isTemplate() && parent != nullptr) go.SetHomeInTree(parent->gameObject().home_);

  const bool isActive = go.activeInHierarchy();
  // Reported last, when links, pose and home are settled. Templates and objects still being built
  // are left out.
  if (!go.isTemplate() && !go.building_ && wasActive != isActive) {
    Engine::State& s = detail::CurrentState();
    if (isActive) {
      s.Activated(go);
    } else {
      s.Deactivated(go);
    }
  }
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("Child index " + std::to_string(index) + " out of range on '" +
                            gameObject().name() + "' (" + std::to_string(childCount()) +
                            " children)");
  }
  return *children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (true) {
    std::size_t slash = path.find('/');
    // For the last step slash is npos, and substr then takes all that remains. "a/b" first looks
    // for "a" among the direct children, then for "b" among that child's children.
    std::string_view step = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->gameObject().name() == step) {
        next = child;
        // The first child with the name is final: if the rest of the path fails below it, a later
        // sibling of the same name is not tried.
        break;
      }
    }
    if (next == nullptr) return nullptr;
    if (slash == std::string_view::npos) return const_cast<Transform*>(next);
    at = next;
    path.remove_prefix(slash + 1);
  }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  detail::LayoutChanged();
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the index counts positions among the other siblings. Moving A to
  // 1 in A, B, C leaves B, C and then gives B, A, C.
  const int clamped = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  // The count still includes this transform, so it is one past the last valid place, and
  // SetSiblingIndex clamps it: with three siblings, 3 becomes 2.
  SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace fieldops
