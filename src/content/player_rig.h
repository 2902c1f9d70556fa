#pragma once
// The mission's player: the shooter kit's player character with its eye, the weapon switcher
// holding a kit weapon in every slot the player can carry (the catalogue's guns at their
// un-upgraded values, the knife in slot 1), the off-hand grenade, and the game's pieces that sit
// on the player (drop pickup, strafe sway, touch controls, map marker).

namespace fieldops {

class GameContent;
class GameObject;
class PlayerCharacter;
class PlayerWeapons;
class Transform;
class WeaponBehavior;
class WeaponSelection;

struct PlayerRig {
  GameObject* root = nullptr;
  PlayerCharacter* character = nullptr;
  Transform* eye = nullptr;
  PlayerWeapons* weapons = nullptr;
  WeaponBehavior* grenade = nullptr;
};

/// Builds the player in the scene being built. `loadout` is the mission's weapon buttons, which
/// a picked-up gun goes through.
PlayerRig BuildPlayerRig(GameContent& content, WeaponSelection& loadout);

}  // namespace fieldops
