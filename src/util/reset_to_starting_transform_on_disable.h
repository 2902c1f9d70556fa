#pragma once
// ResetToStartingTransformOnDisable: returns a moved object (a door, a thrown prop, a panel that
// slides in) to the local pose it had on its first frame whenever it is hidden, so it shows in
// that pose the next time.
//
// Hidden before its first frame, nothing has been recorded yet and the transform is left as it
// is: restoring the unrecorded defaults would give it a zero scale and a degenerate rotation.
// The first frame after it shows again records the pose then.

#include <string>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/transform.h"

namespace fieldops {

class ResetToStartingTransformOnDisable : public Component {
 public:
  // Recorded on the first frame, not authored.
  Vector3 startingPOsition;
  Vector3 startingScale;
  Quaternion startingRotation{0.0f, 0.0f, 0.0f, 0.0f};

  /// Also record and restore the scale.
  bool changeScale = true;
  /// Authored in scenes; read by nothing.
  std::string idToPause = "1";

  /// Whether the first frame has recorded the pose.
  bool hasRecordedPose() const { return recorded_; }

 protected:
  void Start() override {
    Transform& t = transform();
    startingPOsition = t.localPosition();
    if (changeScale) startingScale = t.localScale();
    startingRotation = t.localRotation();
    recorded_ = true;
  }

  void OnDisable() override {
    if (!recorded_) return;
    Transform& t = transform();
    t.SetLocalPosition(startingPOsition);
    t.SetLocalRotation(startingRotation);
    if (changeScale) t.SetLocalScale(startingScale);
  }

 private:
  bool recorded_ = false;
};

}  // namespace fieldops
