#pragma once
// DroppedGunPool: the kit's own pool of dropped guns ("DroppedGunsPool"). On its first frame it
// fills `gunsPerTemplate` copies of every gun item named by a character's damage record in the
// scene (the pooled characters included), so deaths create nothing during play. When every copy
// of a gun is on the ground, the one dropped longest ago is taken up again.
//
// A dropped gun takes over its template's spin set-up at each drop: the game switches the spin on
// on the template, and the copies made beforehand follow from their next drop on.

#include "engine/math/math.h"
#include "kits/pool/spawn_pool.h"

namespace fieldops {

class DroppedGunPool : public SpawnPool {
 public:
  /// Copies of each gun item.
  int gunsPerTemplate = 4;

  DroppedGunPool();

  /// The scene's pool, made on first use when the scene has none.
  static DroppedGunPool& Get();
  static DroppedGunPool* Find();

  /// Drops a copy of `gunTemplate` at a pose; the oldest copy is recycled when all lie around.
  Transform* SpawnGun(const GameObject& gunTemplate, Vector3 position, Quaternion rotation);
  /// Fills the copies of every gun item the scene's characters name (the first frame does it).
  void PrefillFromScene();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace fieldops
