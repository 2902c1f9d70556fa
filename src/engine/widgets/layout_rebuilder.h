#pragma once
// LayoutRebuilder: applies the layout groups of a widget subtree at once. Screens call it after
// changing what a scrolled list holds, so that positions read right afterwards show the new
// arrangement. Every call is counted, so tests can tell that a screen asked for it.

#include <cstdint>

#include "engine/objects/object.h"
#include "engine/widgets/rect_transform.h"

namespace fieldops {

class LayoutRebuilder {
 public:
  /// Applies every GridLayoutGroup on active objects of the subtree of `layoutRoot`, parents
  /// before children (a parent's cells size the children before they lay out their own), and
  /// records the call.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);

  /// Calls made so far, and the root of the latest (null once it is destroyed).
  static std::int64_t rebuildCount() { return rebuildCount_; }
  static RectTransform* lastRebuilt() { return lastRebuilt_.get(); }
  /// Forgets the record (between tests).
  static void ResetRecord();

 private:
  static inline std::int64_t rebuildCount_ = 0;
  static inline Ref<RectTransform> lastRebuilt_;
};

}  // namespace fieldops
