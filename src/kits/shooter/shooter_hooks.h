#pragma once
// ShooterHooks: the few things the shooter kit needs from the game that runs it. The kit never
// includes game code; the mission fills these in when it starts (and may clear them when it ends).
// Every hook is optional: an empty one reads as the default noted beside it.
//
//   ShooterHooks::Set().autoFireEnabled = [] { return GlobalGameManager::instance->isAutoFiringEnabled; };
//   ShooterHooks::Set().playerDeathFinished = [] { if (auto* m = Mission()) m->LevelFailed(); };
//
// Hooks are called on the main thread from component callbacks: every frame (auto-fire, look
// sensitivity), every physics step (strafe factor) and once at the end of the player's death
// sequence. A hook should read live state through the game's own `instance` handles, so that a
// hook left set after its scene is gone does nothing harmful.

#include <functional>
#include <string_view>

namespace fieldops {

struct ShooterHooks {
  /// While true, the weapon in hand fires by itself when its aim ray meets a collider tagged
  /// "Flesh". Read every frame. Empty: false.
  std::function<bool()> autoFireEnabled;
  /// Factor applied to the touch look-stick input before it is added to the raw look axes. Read
  /// every frame. Empty: 1.
  std::function<float()> lookSensitivity;
  /// Factor applied to the player's sideways speed limit while moving purely sideways. Read every
  /// physics step. Empty: 1.
  std::function<float()> strafeFactor;
  /// Called once when the player's death sequence has faded out and waited 0.1 s: the mission's
  /// failure step. Empty: nothing.
  std::function<void()> playerDeathFinished;
  /// Plays a named sound of the game (a shot, a reload, a hit: the kit's moments, named in
  /// shooter_sounds.h or by a weapon's `fireSound`). Called from component callbacks, several
  /// times a frame in a fire fight. Empty: silent.
  std::function<void(std::string_view)> playSound;

  /// The hooks in force, for filling in.
  static ShooterHooks& Set();
  /// Clears every hook (tests, and a mission that ends).
  static void Reset();

  // Readers with the defaults above.
  static bool AutoFire();
  static float LookSensitivity();
  static float StrafeFactor();
  static void PlayerDeathFinished();
  /// Nothing for an empty name.
  static void PlaySound(std::string_view name);
};

}  // namespace fieldops
