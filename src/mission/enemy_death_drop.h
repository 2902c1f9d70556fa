#pragma once
// EnemyDeathDrop: the drop roll at the end of every character death, enemies and companions
// alike. Half of the deaths leave a drop; the drop is one of the profile's drop templates
// (`Pickups`), each entry equally likely, so a kind's chance is its share of the entries. Drops
// come from the pool "PickupsPool" and appear one unit above the character.

namespace fieldops {

class Transform;

struct EnemyDeathDrop {
  /// Rolls for a drop at `character`'s pose. Returns the spawned drop, or null when the roll
  /// gave none or there is nothing to drop from (no profile, no templates, no pool).
  static Transform* Roll(const Transform& character);
};

}  // namespace fieldops
