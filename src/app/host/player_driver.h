#pragma once
// PlayerDriver: the thumbs on the mission's on-screen controls. Commands and the bot say what they
// want (walk this way, keep the sights on that enemy's head, hold the trigger, throw a grenade,
// walk over to that drop) and before every frame the driver works the HUD's touch controls
// through the engine's pointer router, exactly as a player's thumbs would: the move stick pushed,
// a swipe on the look area, a finger held on the fire or zoom button, a tap on reload or
// grenade. A panel over the controls (the pause panel, a question) catches those touches, so
// nothing reaches the game and `refusal()` says what covers them. Nothing is placed or hit by
// hand; the kit does the rest.
//
// Held wishes last until changed: moving, firing, aiming at a target (the sights follow it every
// frame until it dies), zooming. Taps (one grenade, one shot, one reload) last one frame. A scene
// load, a new player or the end of a mission lets go of everything.

#include <string>


#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "view/aim_part.h"

namespace fieldops {

class CharacterAI;
class GameObject;

class PlayerDriver {
 public:
  /// Held move input, -1..1 each: sideways (right positive) and ahead (forward positive).
  void SetMove(float sideways, float ahead);
  /// Turns by these degrees in the next frame (yaw right positive, pitch up positive).
  void Turn(float yawDegrees, float pitchDegrees);
  /// The last swipe has not reached the view yet: a turn worked out from the view as it shows
  /// now would be counted twice.
  bool turnLanding() const { return swipeInFlight_; }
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

  /// Works the on-screen controls for this frame. Call before every frame; does nothing outside
  /// a mission.
  void BeforeFrame();
  /// Why the last touch did not reach its control ("the controls are covered by PausePanel"),
  /// empty when it did.
  const std::string& refusal() const { return refusal_; }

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

  /// A thumb on one control: the control (found once per mission) and its pointer.
  struct Finger {
    const char* name = nullptr;
    Ref<Component> control;
    int pointer = 0;
    bool down = false;
    Vector2 at;
  };
  void FindControls();
  /// Puts the finger down on its control; false (and `refusal_` set) when a touch there does not
  /// reach it.
  bool Down(Finger& finger);
  void Lift(Finger& finger);
  void Tap(Finger& finger);
  void Hold(Finger& finger, bool held);
  void Stick(float x, float y);
  void Swipe(float lookX, float lookY);
  void LiftAll();
  Finger fireFinger_;
  Finger zoomFinger_;
  Finger reloadFinger_;
  Finger grenadeFinger_;
  Finger stickFinger_;
  Finger lookFinger_;
  Vector2 stickValue_;
  bool swipeInFlight_ = false;
  std::string refusal_;
  // What the held inputs were given for: a new scene or player lets go of them.
  std::string sceneName_;
  detail::ObjectHandle playerHandle_;
};

}  // namespace fieldops
