#pragma once
// PlayerDriver: the hands on the controls in a mission. Commands and the bot say what they want
// (walk this way, keep the sights on that enemy's head, hold the trigger, throw a grenade, walk
// over to that drop) and the driver turns it into the shooter kit's input values before every
// frame, exactly as a player's thumbs would: look movement to turn, move input to walk, held
// buttons. Nothing is placed or hit by hand; the kit does the rest.
//
// Held wishes last until changed: moving, firing, aiming at a target (the sights follow it every
// frame until it dies), zooming. Taps (one grenade, one shot, one reload) last one frame. A scene
// load, a new player or the end of a mission lets go of everything.

#include <string>

#include "app/battlefield.h"
#include "engine/object.h"

namespace fieldops {

class CharacterAI;
class GameObject;

class PlayerDriver {
 public:
  /// Held move input, -1..1 each: sideways (right positive) and ahead (forward positive).
  void SetMove(float sideways, float ahead);
  /// Turns by these degrees in the next frame (yaw right positive, pitch up positive).
  void Turn(float yawDegrees, float pitchDegrees);
  /// Keeps the sights on `target`'s body part from the next frame on, until it dies or another
  /// aim is asked for. Facing the target also means the move input is relative to it.
  void AimAt(CharacterAI& target, AimPart part);
  void ReleaseAim();
  /// Holds the trigger until released. While aiming at a target it lets go when the target dies.
  void SetFire(bool held);
  /// One pull of the trigger: held for one frame.
  void TapFire();
  void ThrowGrenade();
  void Reload();
  /// Zoom held on or off.
  void SetZoom(bool held);
  bool zoomHeld() const { return zoom_; }
  /// Walks to `object` (a drop), steering every frame, until the player stands on it or it is
  /// gone. Replaces the held move input while it lasts.
  void WalkTo(GameObject& object);
  bool walking() const { return static_cast<bool>(walkGoal_); }
  /// Lets go of everything.
  void ReleaseAll();

  CharacterAI* aimTarget() const;
  AimPart aimPart() const { return aimPart_; }
  bool fireHeld() const { return fire_; }

  /// Writes this frame's input into the player's input reader. Call before every frame; does
  /// nothing outside a mission.
  void BeforeFrame();

  /// Within this distance (on the ground) of a walking goal the player has arrived.
  static constexpr float kArriveDistance = 0.4f;

 private:
  float moveX_ = 0.0f;
  float moveY_ = 0.0f;
  float turnYaw_ = 0.0f;
  float turnPitch_ = 0.0f;
  Ref<CharacterAI> target_;
  AimPart aimPart_ = AimPart::Body;
  bool fire_ = false;
  bool zoom_ = false;
  int fireTap_ = 0;
  int grenadeTap_ = 0;
  int reloadTap_ = 0;
  Ref<GameObject> walkGoal_;
  // What the held inputs were given for: a new scene or player lets go of them.
  std::string sceneName_;
  detail::ObjectHandle playerHandle_;
};

}  // namespace fieldops
