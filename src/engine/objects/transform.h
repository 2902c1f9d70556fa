#pragma once
// Transform: position, rotation and scale of a game object relative to its parent, and the
// object's place in the hierarchy. Every game object has exactly one, created with it and
// destroyed with it; it is always the object's first component.
//
// World values are derived from the parent chain on every read (no cached matrices): hierarchies
// in this game are shallow and a read is a handful of multiplications. Scale is applied per axis
// in local space; a rotated parent with non-uniform scale gives the usual approximate lossyScale.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/objects/component.h"
#include "engine/math/math.h"

namespace fieldops {

class Collider;

namespace detail {
class PhysicsWorld;
void NoteTransformMoved(Transform& t);
}  // namespace detail

class Transform final : public Component {
 public:
  // --- Local values (relative to the parent) ---
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    Moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion r) {
    const Quaternion n = r.normalized();
    if (SameBits(localRotation_, n)) return;
    localRotation_ = n;
    Moved();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }

  // --- World values ---
  Vector3 position() const;
  void SetPosition(Vector3 worldPosition);
  Quaternion rotation() const;
  void SetRotation(Quaternion worldRotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
  /// World scale, the product of the local scales up the chain.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  /// Local point -> world point, and back.
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  /// Local direction -> world direction (rotation only), and back.
  Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
  }

  /// Moves by `translation`, in world space (default) or in this transform's local axes.
  void Translate(Vector3 translation, bool inWorldSpace = true);
  /// Rotates by Euler angles in degrees around the local axes (default) or the world axes.
  void Rotate(Vector3 eulerDegrees, bool inWorldSpace = false);
  /// Turns so that forward points at the target's position.
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  // --- Hierarchy ---
  Transform* parent() const { return parent_; }
  /// Re-parents (null: to the root of the object's scene). With worldPositionStays the world
  /// position, rotation and scale are kept, otherwise the local values are. Activation follows
  /// the new parent: components get OnEnable/OnDisable when the object's activeInHierarchy
  /// changes. A parent inside this transform's own subtree, or one in a template when this is in
  /// a scene (or the other way round), throws std::invalid_argument.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// The topmost transform of this hierarchy (itself when it has no parent).
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index`; throws std::out_of_range for a bad index.
  Transform& GetChild(int index) const;
  /// A descendant by name or by a path of names separated by '/' ("Canvas/Panel/Title");
  /// direct children at each step, first match in child order, inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  const std::vector<Transform*>& children() const { return children_; }

  Transform() = default;
  /// Copies the local values only; hierarchy links are rebuilt by whoever copies the object.
  Transform(const Transform& other);
  ~Transform() override;

 private:
  friend class GameObject;
  friend class Engine;
  friend class detail::PhysicsWorld;

  /// Every write of a local value or the parent goes through here (a write that leaves every bit
  /// as it was moves nothing and skips it): the physics world keeps the
  /// world shapes of colliders and refreshes those below a moved transform before it answers.
  void Moved() {
    // A widget, or an object laid out inside one, moves on the screen with its transform.
    if (layoutNode_ || (parent_ != nullptr && parent_->layoutNode_)) detail::LayoutChanged();
    if (movedSlot_ < 0) detail::NoteTransformMoved(*this);
  }

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Kept by the physics world: this transform's place in its list of moved transforms, and the
  // colliders of this object in the world (the one itself when there is exactly one).
  int movedSlot_ = -1;
  // The object has a RectTransform or a Canvas: moving it, or an object right under it, moves
  // something on the screen.
  bool layoutNode_ = false;
  int worldColliders_ = 0;
  Collider* onlyCollider_ = nullptr;
};

}  // namespace fieldops
