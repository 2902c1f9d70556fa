/*
 * Three queries share one sampling loop and differ only in the centre, the spread and the base
 * distance they pass to Sample. The two centred on the player need the reference that OnEnable
 * looks up, while RandomPlayerPoint works without it. The result is written only on success, so a
 * failed query leaves the caller's value as it was.
 */
#include "mission/random_point_on_nav_mesh.h"

#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/math/random.h"
#include "engine/objects/transform.h"
#include "kits/shooter/player_character.h"

namespace fieldops {

namespace {
constexpr float kSampleDistance = 1.0f;
constexpr float kEnemySpread = 15.0f;
constexpr float kCompanionDistance = 5.0f;
}  // namespace

void RandomPointOnNavMesh::OnEnable() {
  playerCharacter = Object::FindObjectOfType<PlayerCharacter>();
}

bool RandomPointOnNavMesh::RandomPoint(Vector3& result) {
  return Sample(true, Spread::EnemyDistance, range, result);
}

bool RandomPointOnNavMesh::RandomCompanionPoint(Vector3& result) {
  return Sample(true, Spread::Fixed, kCompanionDistance, result);
}

bool RandomPointOnNavMesh::RandomPlayerPoint(Vector3& result) {
  return Sample(false, Spread::Fixed, range, result);
}

bool RandomPointOnNavMesh::Sample(bool aroundPlayer, Spread spread, float distance,
                                  Vector3& result) {
  // A limit of 0 or less draws nothing and reports failure.
  for (int attempt = 0; attempt < maxAttempts; ++attempt) {
    Vector3 centre = transform().position();
    if (aroundPlayer) {
      // Without a player there is nothing to spawn around.
      PlayerCharacter* player = playerCharacter.get();
      if (player == nullptr) return false;
      centre = player->transform().position();
    }
    const Vector3 direction = Random::insideUnitSphere();
    // With the default range of 30 an enemy draw takes d between 30 and 45; the fixed spread uses
    // the distance unchanged.
    const float d =
        spread == Spread::EnemyDistance ? Random::Range(distance, distance + kEnemySpread) : distance;
    NavMeshHit hit;
    if (NavMesh::SamplePosition(centre + direction * d, hit, kSampleDistance, NavMesh::AllAreas)) {
      // The mesh's own point is returned, not the candidate, which may lie up to 1 unit off it.
      result = hit.position;
      return true;
    }
  }
  return false;
}

}  // namespace fieldops
