#include "app/player_driver.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "engine/scene_manager.h"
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
  }
  if (const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
      mission != nullptr && mission->outcome() != CounterTerroristGameManager::Outcome::Running) {
    ReleaseAll();
  }
  InputControl* input = player != nullptr ? player->inputControl.get() : nullptr;
  if (input == nullptr || !player->gameObject().activeInHierarchy()) return;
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
  if (target != nullptr) {
    LookAt(*player, Battlefield::AimPoint(*target, aimPart_), lookX, lookY);
  } else {
    const float speed = player->lookSpeed != 0.0f ? player->lookSpeed : 1.0f;
    lookX = turnYaw_ / speed;
    lookY = turnPitch_ / speed;
  }
  turnYaw_ = turnPitch_ = 0.0f;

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
      if (target == nullptr) {
        // Nothing to watch: face the way we walk, which walks at full speed.
        float ignoredPitch = 0.0f;
        LookAt(*player, goal->transform().position(), lookX, ignoredPitch);
      }
      moveX = Vector3::Dot(direction, player->transform().right());
      moveY = Vector3::Dot(direction, player->transform().forward());
    }
  }

  input->rawLookX = lookX;
  input->rawLookY = lookY;
  input->moveX = moveX;
  input->moveY = moveY;
  input->fireHold = fire_ || fireTap_ > 0;
  input->grenadeHold = grenadeTap_ > 0;
  input->reloadHold = reloadTap_ > 0;
  input->zoomHold = zoom_;
  if (fireTap_ > 0) --fireTap_;
  if (grenadeTap_ > 0) --grenadeTap_;
  if (reloadTap_ > 0) --reloadTap_;
}

}  // namespace fieldops
