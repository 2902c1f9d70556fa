#include "kits/shooter/shooter_hooks.h"

namespace fieldops {

ShooterHooks& ShooterHooks::Set() {
  static ShooterHooks hooks;
  return hooks;
}

void ShooterHooks::Reset() { Set() = ShooterHooks{}; }

bool ShooterHooks::AutoFire() {
  const auto& h = Set().autoFireEnabled;
  return h ? h() : false;
}

float ShooterHooks::LookSensitivity() {
  const auto& h = Set().lookSensitivity;
  return h ? h() : 1.0f;
}

float ShooterHooks::StrafeFactor() {
  const auto& h = Set().strafeFactor;
  return h ? h() : 1.0f;
}

void ShooterHooks::PlayerDeathFinished() {
  // Copy first: the failure step may clear or replace the hooks while it runs.
  auto h = Set().playerDeathFinished;
  if (h) h();
}

void ShooterHooks::PlaySound(std::string_view name) {
  const auto& h = Set().playSound;
  if (h && !name.empty()) h(name);
}

}  // namespace fieldops
