/*
 * Works out for each marked target whether it lies inside the view and where its edge arrow goes.
 * Update only raises a stale flag; the first indicators() or Find() after it runs Compute, and
 * later reads reuse the result until the flag rises again. Because the list is mutable, even these
 * const reads can erase marks whose target is gone, so a pointer from Find() should not be kept
 * across reads.
 */
#include "kits/minimap/off_screen_indicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

namespace fieldops {

void OffScreenIndicator::Reserve() {
  // A negative maxIndicators counts as 0; the cast to an unsigned size would otherwise turn it
  // into a huge capacity.
  const auto cap = static_cast<std::size_t>(Mathf::Max(maxIndicators, 0));
  if (indicators_.capacity() < cap) indicators_.reserve(cap);
}

void OffScreenIndicator::Awake() { Reserve(); }

bool OffScreenIndicator::AddIndicator(Transform* target, int kind) {
  if (target == nullptr) return false;
  for (Indicator& i : indicators_) {
    if (i.target.get() == target) {
      i.kind = kind;
      return true;
    }
  }
  // Marks of destroyed targets give up their places before the list is judged full.
  std::erase_if(indicators_, [](const Indicator& i) { return !i.target; });
  Reserve();
  if (indicators_.size() >= static_cast<std::size_t>(Mathf::Max(maxIndicators, 0))) {
    if (!warnedFull_) {
      Debug::LogWarning("OffScreenIndicator: all " + std::to_string(maxIndicators) +
                        " marks in use; " + target->gameObject().name() + " is not marked");
      // Never cleared again, so a full list warns once per component, not on every refused mark.
      warnedFull_ = true;
    }
    return false;
  }
  Indicator i;
  i.target = target;
  i.kind = kind;
  indicators_.push_back(i);
  // The new mark holds only defaults, so the next read must compute even if this frame's marks
  // were already worked out.
  stale_ = true;
  return true;
}

void OffScreenIndicator::RemoveIndicator(Transform* target) {
  if (target == nullptr) return;
  for (auto it = indicators_.begin(); it != indicators_.end(); ++it) {
    if (it->target.get() == target) {
      indicators_.erase(it);
      return;
    }
  }
}

bool OffScreenIndicator::HasIndicator(const Transform& target) const {
  for (const Indicator& i : indicators_) {
    if (i.target.get() == &target) return true;
  }
  return false;
}

const std::vector<OffScreenIndicator::Indicator>& OffScreenIndicator::indicators() const {
  RefreshIfStale();
  return indicators_;
}

void OffScreenIndicator::RefreshIfStale() const {
  if (stale_) Compute();
}

const OffScreenIndicator::Indicator* OffScreenIndicator::Find(const Transform& target) const {
  RefreshIfStale();
  for (const Indicator& i : indicators_) {
    if (i.target.get() == &target) return &i;
  }
  return nullptr;
}

void OffScreenIndicator::Update() { stale_ = true; }

void OffScreenIndicator::Refresh() { Compute(); }

void OffScreenIndicator::Compute() const {
  stale_ = false;
  std::erase_if(indicators_, [](const Indicator& i) { return !i.target; });
  const Transform& view = viewTransform ? *viewTransform : transform();
  const Vector3 eye = view.position();
  const Quaternion toView = Quaternion::Inverse(view.rotation());
  const float tanHalfV = Mathf::Tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  // At 60 degrees and 16:9, tanHalfV is about 0.577 and tanHalfH about 1.026. A target at local
  // (2, 0, 1) gets x = 1.95, beyond the right edge.
  const float tanHalfH = tanHalfV * Mathf::Max(aspect, 0.01f);
  for (Indicator& i : indicators_) {
    const Transform& t = *i.target;
    const Vector3 local = toView * (t.position() - eye);
    i.distance = local.magnitude();
    if (!t.gameObject().activeInHierarchy()) {
      i.onScreen = false;
      i.showArrow = false;
      continue;
    }
    const bool inFront = local.z > 1e-4f;
    Vector2 p;
    if (inFront) {
      p = {local.x / (local.z * tanHalfH), local.y / (local.z * tanHalfV)};
    } else {
      // Behind the view: point the arrow the way the target lies sideways, never straight ahead.
      p = {local.x, local.y};
      // A target straight behind has no sideways direction; down is chosen, giving an arrow at -90
      // degrees.
      if (p.sqrMagnitude() < 1e-8f) p = {0.0f, -1.0f};
      p = p.normalized() * 2.0f;
    }
    i.onScreen = inFront && Mathf::Abs(p.x) <= 1.0f && Mathf::Abs(p.y) <= 1.0f;
    i.showArrow = !i.onScreen;
    i.arrowAngle = Mathf::Atan2(p.y, p.x) * Mathf::Rad2Deg;
    if (!i.onScreen) {
      const float m = Mathf::Max(Mathf::Abs(p.x), Mathf::Abs(p.y));
      // Dividing by the larger component puts the point on the edge and keeps its direction:
      // (1.95, 0.5) becomes about (1, 0.26).
      if (m > 1e-6f) p = p / m;
    }
    i.screenPosition = p;
  }
}

}  // namespace fieldops
