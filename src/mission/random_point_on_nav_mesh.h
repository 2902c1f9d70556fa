#pragma once
// RandomPointOnNavMesh: a map section's point sampler, placed at the section's anchor. It finds
// random walkable points on the navigation mesh: enemy spawn points around the player, companion
// points close to the player and a start point for the player near the anchor.
//
// Each query draws candidates until the mesh sampling (1 unit, all areas) succeeds. A candidate
// may miss the mesh (it varies in height too, and the section may not reach that far), so the
// draws are bounded by `maxAttempts`: a query that runs out reports failure instead of freezing
// the frame, and its caller skips the spawn or leaves the player where the scene put it. The
// default bound makes a miss on a section that has a floor under the player practically
// impossible (each draw has a few per cent chance on a flat floor at the default range).

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerCharacter;

class RandomPointOnNavMesh : public Component {
 public:
  /// Base spawn distance for enemies and the radius for placing the player.
  float range = 30.0f;
  /// Most candidates one query draws before it reports failure.
  int maxAttempts = 1000;
  /// The player character, found in the scene each time the sampler is activated.
  Ref<PlayerCharacter> playerCharacter;

  /// An enemy spawn point: around the player at a distance drawn from [range, range + 15].
  bool RandomPoint(Vector3& result);
  /// A companion spawn point: around the player at distance 5.
  bool RandomCompanionPoint(Vector3& result);
  /// A start point for the player: around the sampler's own position at distance `range`.
  bool RandomPlayerPoint(Vector3& result);

  RandomPointOnNavMesh() = default;
  RandomPointOnNavMesh(const RandomPointOnNavMesh&) = default;

 protected:
  void OnEnable() override;

 private:
  enum class Spread { EnemyDistance, Fixed };
  /// Draws candidates around `centre` (the player's position, read anew per draw, when
  /// `aroundPlayer`) until one lies within 1 unit of the mesh or the attempts run out.
  bool Sample(bool aroundPlayer, Spread spread, float distance, Vector3& result);
};

}  // namespace fieldops
