#pragma once
// OffScreenIndicator: arrows on the edge of the screen pointing at marked targets (enemies) that
// are outside the view. The game adds a mark when it spawns a target and removes it when the
// target leaves play; from the view transform and its field of view the indicator works out
// which marks are on screen and where on the edge the others point. It does so once a frame
// when the marks are read (indicators(), Find()), as of that read: a frame in which nobody
// looks at them spends nothing on them.
//
// Marks live in a list of fixed capacity (`maxIndicators`), kept in the order they were added;
// adding and removing never allocate once it is reserved. A mark whose target is destroyed is
// dropped; one whose target is inactive is kept but not shown.

#include <cstddef>
#include <vector>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class OffScreenIndicator : public Component {
 public:
  struct Indicator {
    Ref<Transform> target;
    int kind = 0;
    /// Target active and in front of the view within the field of view.
    bool onScreen = false;
    /// Target active and outside the view: the edge arrow is drawn.
    bool showArrow = false;
    /// Where the target lies on (or beyond) the screen, -1..1 across each axis of the view;
    /// clamped to the edge for off-screen targets.
    Vector2 screenPosition;
    /// Direction of the edge arrow in degrees, 0 = right, 90 = up.
    float arrowAngle = 0.0f;
    float distance = 0.0f;
  };

  /// The view the screen shows (the player's camera); the indicator's own transform when empty.
  Ref<Transform> viewTransform;
  /// Vertical field of view in degrees, and width over height of the screen.
  float fieldOfView = 60.0f;
  float aspect = 16.0f / 9.0f;
  /// Most marks at once; adding beyond it is refused with a warning.
  int maxIndicators = 64;

  /// Marks `target` with an arrow of `kind` (0 for enemies). A target already marked gets the
  /// new kind; it is never marked twice. False when the list is full or the target is null.
  bool AddIndicator(Transform* target, int kind);
  /// Removes the target's mark; nothing happens when it has none.
  void RemoveIndicator(Transform* target);
  bool HasIndicator(const Transform& target) const;
  const Indicator* Find(const Transform& target) const;
  const std::vector<Indicator>& indicators() const;
  /// Recomputes every mark now (a read does it once a frame).
  void Refresh();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Reserve();
  void RefreshIfStale() const;
  /// Works the marks out: what is derived from the transforms, kept for the readers.
  void Compute() const;
  mutable std::vector<Indicator> indicators_;
  /// A frame has run since the marks were last worked out.
  mutable bool stale_ = true;
  bool warnedFull_ = false;
};

}  // namespace fieldops
