#include "app/host/player_driver.h"

#include "app/host/battlefield.h"

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/pointer_router.h"
#include "engine/objects/transform.h"
#include "kits/shooter/character_ai.h"
#include "kits/input/touch_look_area.h"
#include "kits/input/touch_stick.h"
#include "kits/shooter/player_character.h"
#include "engine/objects/scene_manager.h"
#include "mission/counter_terrorist_game_manager.h"

namespace fieldops {

namespace {

float Clamp1(float v) { return Mathf::Clamp(v, -1.0f, 1.0f); }

/// Look input that turns the player's view onto `point` in one frame.
void LookAt(const PlayerCharacter& player, Vector3 point, float& lookX, float& lookY) {
  const Vector3 pivot = player.transform().position();
  const Vector3 forward = player.transform().forward();
  const float heading = Mathf::Atan2(forward.x, forward.z) * Mathf::Rad2Deg;
  const float yaw = Mathf::WrapAngle(Battlefield::HeadingTo(pivot, point) - heading);
  const Vector3 eye = player.aimOrigin();
  const Vector3 to = point - eye;
  const float flat = Mathf::Sqrt(to.x * to.x + to.z * to.z);
  // The kit's pitch grows looking down.
  const float wantedPitch = -Mathf::Atan2(to.y, flat) * Mathf::Rad2Deg;
  const float speed = player.lookSpeed != 0.0f ? player.lookSpeed : 1.0f;
  lookX = yaw / speed;
  lookY = (player.pitch - wantedPitch) / speed;
}

}  // namespace

void PlayerDriver::SetMove(float sideways, float ahead) {
  moveX_ = Clamp1(sideways);
  moveY_ = Clamp1(ahead);
  walkGoal_ = nullptr;
}

void PlayerDriver::Turn(float yawDegrees, float pitchDegrees) {
  turnYaw_ += yawDegrees;
  turnPitch_ += pitchDegrees;
  target_ = nullptr;
}

void PlayerDriver::AimAt(CharacterAI& target, AimPart part) {
  target_ = &target;
  aimPart_ = part;
}

void PlayerDriver::ReleaseAim() { target_ = nullptr; }

void PlayerDriver::SetFire(bool held) { fire_ = held; }

void PlayerDriver::TapFire() { fireTap_ = 1; }

void PlayerDriver::ThrowGrenade() { grenadeTap_ = 1; }

void PlayerDriver::Reload() { reloadTap_ = 1; }

void PlayerDriver::SetZoom(bool held) { zoom_ = held; }

void PlayerDriver::WalkTo(GameObject& object) {
  walkGoal_ = &object;
  moveX_ = moveY_ = 0.0f;
}

void PlayerDriver::ReleaseAll() {
  LiftAll();
  swipeInFlight_ = false;
  moveX_ = moveY_ = 0.0f;
  turnYaw_ = turnPitch_ = 0.0f;
  target_ = nullptr;
  fire_ = zoom_ = false;
  fireTap_ = grenadeTap_ = reloadTap_ = 0;
  walkGoal_ = nullptr;
}

CharacterAI* PlayerDriver::aimTarget() const { return target_.get(); }

void PlayerDriver::BeforeFrame() {
  PlayerCharacter* player = PlayerCharacter::current();
  // A scene that loads (a restart too: a new player) or a mission that ends takes every held
  // input with it: nothing a thumb held carries into the next screen.
  const Scene& scene = SceneManager::GetActiveScene();
  const detail::ObjectHandle who = player != nullptr ? player->handle() : detail::ObjectHandle{};
  if (scene.name != sceneName_ || who != playerHandle_) {
    ReleaseAll();
    sceneName_ = scene.name;
    playerHandle_ = who;
    if (player != nullptr) FindControls();
  }
  if (const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
      mission != nullptr && mission->outcome() != CounterTerroristGameManager::Outcome::Running) {
    ReleaseAll();
  }
  if (player == nullptr || !player->gameObject().activeInHierarchy()) return;
  refusal_.clear();
  if (player->dead) {
    // The kit let go of everything; so do we, or a new mission would start with old wishes.
    ReleaseAll();
    return;
  }

  float lookX = 0.0f;
  float lookY = 0.0f;
  CharacterAI* target = target_.get();
  if (target != nullptr && !target->isAlive()) {
    // The target is down: the finger comes off the trigger and the sights stay where they are.
    target_ = nullptr;
    target = nullptr;
    fire_ = false;
  }
  // A swipe reaches the view a frame after it is made; the next one waits until it has landed,
  // or the sights would be turned twice for the same error and swing past the target.
  const bool swipeLanding = swipeInFlight_;
  swipeInFlight_ = false;
  if (swipeLanding) {
    // nothing this frame: the last swipe lands now
  } else if (target != nullptr) {
    LookAt(*player, Battlefield::AimPoint(*target, aimPart_), lookX, lookY);
  } else {
    const float speed = player->lookSpeed != 0.0f ? player->lookSpeed : 1.0f;
    lookX = turnYaw_ / speed;
    lookY = turnPitch_ / speed;
    turnYaw_ = turnPitch_ = 0.0f;
  }

  float moveX = moveX_;
  float moveY = moveY_;
  GameObject* goal = walkGoal_.get();
  if (goal != nullptr && !goal->activeInHierarchy()) goal = nullptr;  // collected, or vanished
  if (goal == nullptr) {
    walkGoal_ = nullptr;
  } else {
    const Vector3 from = player->transform().position();
    Vector3 to = goal->transform().position() - from;
    to.y = 0.0f;
    const float distance = to.magnitude();
    if (distance <= kArriveDistance) {
      walkGoal_ = nullptr;
    } else {
      const Vector3 direction = to * (1.0f / distance);
      if (target == nullptr && !swipeLanding) {
        // Nothing to watch: face the way we walk, which walks at full speed.
        float ignoredPitch = 0.0f;
        LookAt(*player, goal->transform().position(), lookX, ignoredPitch);
      }
      moveX = Vector3::Dot(direction, player->transform().right());
      moveY = Vector3::Dot(direction, player->transform().forward());
    }
  }

  Swipe(lookX, lookY);
  Stick(moveX, moveY);
  Hold(fireFinger_, fire_ || fireTap_ > 0);
  Hold(zoomFinger_, zoom_);
  if (grenadeTap_ > 0) Tap(grenadeFinger_);
  if (reloadTap_ > 0) Tap(reloadFinger_);
  if (fireTap_ > 0) --fireTap_;
  if (grenadeTap_ > 0) --grenadeTap_;
  if (reloadTap_ > 0) --reloadTap_;
}

// --- The thumbs ---

namespace {

// Pointer ids of the driver's thumbs: apart from the router's taps and a front end's own.
constexpr int kFirstFinger = 700;

}  // namespace

void PlayerDriver::FindControls() {
  // Once per mission (the HUD is built with the scene): a search by name walks every object.
  const struct {
    Finger* finger;
    const char* name;
  } controls[] = {{&fireFinger_, "Fire"},       {&zoomFinger_, "Zoom"},          {&reloadFinger_, "Reload"},
                  {&grenadeFinger_, "Grenade"}, {&stickFinger_, "MoveStick"}, {&lookFinger_, "LookArea"}};
  int pointer = kFirstFinger;
  for (const auto& c : controls) {
    c.finger->name = c.name;
    c.finger->control = PointerRouter::FindControl(c.name);
    c.finger->pointer = pointer++;
    c.finger->down = false;
  }
}

bool PlayerDriver::Down(Finger& finger) {
  // A control that did not show when the mission began is looked for again when it is needed.
  if (!finger.control && finger.name != nullptr) finger.control = PointerRouter::FindControl(finger.name);
  Component* control = finger.control.get();
  if (control == nullptr) {
    refusal_ = "the mission's controls are not on the screen";
    return false;
  }
  const PointerRouter::Result result = PointerRouter::current().HoldControl(*control, finger.pointer);
  if (!result.pressed()) {
    refusal_ = result.outcome == PointerRouter::Outcome::Covered ? "the controls are covered by " + result.coveredBy
                                                                   : "the controls do not take a touch now";
    return false;
  }
  finger.down = true;
  finger.at = PointerRouter::CentreOf(*control);
  return true;
}

void PlayerDriver::Lift(Finger& finger) {
  if (!finger.down) return;
  finger.down = false;
  PointerRouter::current().PointerUp(finger.pointer, finger.at);
}

void PlayerDriver::Tap(Finger& finger) {
  if (!finger.control && finger.name != nullptr) finger.control = PointerRouter::FindControl(finger.name);
  Component* control = finger.control.get();
  if (control == nullptr) return;
  const PointerRouter::Result result = PointerRouter::current().PressControl(*control);
  if (!result.pressed() && result.outcome == PointerRouter::Outcome::Covered) {
    refusal_ = "the controls are covered by " + result.coveredBy;
  }
}

void PlayerDriver::Hold(Finger& finger, bool held) {
  if (held && !finger.down) {
    Down(finger);
  } else if (!held) {
    Lift(finger);
  }
}

void PlayerDriver::Stick(float x, float y) {
  if (x == 0.0f && y == 0.0f) {
    // The thumb comes off and the stick springs back.
    Lift(stickFinger_);
    stickValue_ = {};
    return;
  }
  if (!stickFinger_.down) {
    if (!Down(stickFinger_)) return;
    stickValue_ = {};
  }
  if (stickValue_.x == x && stickValue_.y == y) return;
  const auto* stick = stickFinger_.control ? dynamic_cast<const TouchStick*>(stickFinger_.control.get()) : nullptr;
  if (stick == nullptr) return;
  stickValue_ = {x, y};
  stickFinger_.at = stick->ScreenPointFor(stickValue_);
  PointerRouter::current().PointerMove(stickFinger_.pointer, stickFinger_.at);
}

void PlayerDriver::Swipe(float lookX, float lookY) {
  if (lookX == 0.0f && lookY == 0.0f) return;
  const auto* area = lookFinger_.control ? dynamic_cast<const TouchLookArea*>(lookFinger_.control.get()) : nullptr;
  if (area == nullptr || !Down(lookFinger_)) return;
  const Vector2 swipe = area->SwipeFor({lookX, lookY});
  PointerRouter& router = PointerRouter::current();
  router.DragPointer(lookFinger_.pointer, swipe);
  lookFinger_.at = {lookFinger_.at.x + swipe.x, lookFinger_.at.y + swipe.y};
  Lift(lookFinger_);
  swipeInFlight_ = true;
}

void PlayerDriver::LiftAll() {
  if (Engine::currentOrNull() == nullptr) return;
  for (Finger* finger : {&fireFinger_, &zoomFinger_, &reloadFinger_, &grenadeFinger_, &stickFinger_, &lookFinger_}) {
    Lift(*finger);
  }
  stickValue_ = {};
}

}  // namespace fieldops
