#pragma once
// ShooterSounds: the names of the sounds the shooter kit asks for at its own moments (through
// ShooterHooks::PlaySound); a weapon's shot is its own `fireSound`. The game's sound table holds
// a row for each.

#include <string_view>

namespace fieldops::ShooterSounds {

/// The trigger pulled on an empty weapon with no reserve left.
inline constexpr std::string_view DryFire = "EmptyClick";
/// A reload step starts.
inline constexpr std::string_view Reload = "Reload";
/// The player's bullet, blow or blast lands on a living enemy or companion.
inline constexpr std::string_view HitLanded = "BulletHit";
/// The player is hurt.
inline constexpr std::string_view PlayerHurt = "PlayerHurt";
/// A grenade or launcher round goes off.
inline constexpr std::string_view Blast = "Blast";
/// A soldier of the kit (an enemy or a companion) fires.
inline constexpr std::string_view SoldierShot = "SoldierShot";

}  // namespace fieldops::ShooterSounds
