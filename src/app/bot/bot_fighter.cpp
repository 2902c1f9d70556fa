#include "app/bot/bot_fighter.h"

#include <algorithm>
#include <cmath>

#include "app/host/player_driver.h"
#include "view/control_press.h"
#include "view/screen_model.h"

namespace fieldops {

namespace {

constexpr int kFrames = 60;  // frames per simulated second
/// How often the sights drift anew, and how often a walk is planned again.
constexpr int kDriftFrames = kFrames / 2;
constexpr int kReplanFrames = kFrames;
/// A place it saw an enemy last is worth walking to for this long.
constexpr int kLastSeenFrames = 8 * kFrames;
/// Firing this long at a target whose health does not move means the shots fall short.
constexpr int kFutileFiringFrames = 2 * kFrames;
constexpr float kNearestEngage = 8.0f;
constexpr float kFarthestEngage = 45.0f;
/// Drops further than this are left lying.
constexpr float kDropReach = 40.0f;
/// Half the view's width in degrees (a 60-degree-high view on a wide screen): an enemy beyond it
/// is off the screen, known only by its edge marker, and the thumb turns before it can react.
constexpr float kViewHalfAngle = 45.0f;

float Heading(Vector3 from, Vector3 to) { return Mathf::Atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg; }

float FlatDistance(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return Mathf::Sqrt(dx * dx + dz * dz);
}

bool Alive(const ModelSoldier& s) { return s.side == SoldierSide::Enemy && s.state != "dead"; }

/// The shown, uncovered control named `name`, or null.
const ModelControl* Control(const ScreenModel& screen, std::string_view name) {
  for (const ModelControl& c : screen.controls) {
    if (c.name == name && c.enabled && c.coveredBy.empty()) return &c;
  }
  return nullptr;
}

}  // namespace

BotFighter::BotFighter(std::uint32_t seed, const BotPlayer& player)
    : player_(player), rng_(0x9e3779b97f4a7c15ull ^ seed) {}

std::uint32_t BotFighter::NextRandom() {
  // xorshift64*: small, fast, and the same on every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<std::uint32_t>((rng_ * 0x2545F4914F6CDD1Dull) >> 32);
}

float BotFighter::NextSigned() { return static_cast<float>(NextRandom() % 20001u) / 10000.0f - 1.0f; }

void BotFighter::Reset(std::string carried) {
  carried_ = std::move(carried);
  weaponTries_ = 0;
  frame_ = 0;
  targetId_ = 0;
  reactAt_ = 0;
  seenAny_ = false;
  lastSeenFrame_ = -1000000;
  yawDrift_ = pitchDrift_ = 0.0f;
  driftAt_ = 0;
  targetHealth_ = 0.0f;
  firingFrames_ = 0;
  engageRange_ = kFarthestEngage;
  covering_ = false;
  coverUntil_ = coverAgainAt_ = 0;
  walking_ = false;
  plannedAt_ = -1000000;
  strafe_ = 0.0f;
  strafeUntil_ = 0;
  stuckCheckAt_ = 0;
  unstickUntil_ = 0;
  movingWanted_ = false;
  grenadeAgainAt_ = 0;
  weaponPressAt_ = 0;
  std::fill(std::begin(magazine_), std::end(magazine_), 0);
  // The mesh of the mission about to be played is laid over the grid at its first frame.
  navTried_ = false;
  nav_.Clear();
}

void BotFighter::DrawAimDrift() {
  // A point in a disc of the aim error's radius, more often near its middle.
  const float r = player_.aimError * Mathf::Sqrt(static_cast<float>(NextRandom() % 10001u) / 10000.0f);
  const float a = static_cast<float>(NextRandom() % 36000u) / 100.0f * Mathf::Deg2Rad;
  yawDrift_ = r * Mathf::Cos(a);
  pitchDrift_ = r * Mathf::Sin(a);
  driftAt_ = frame_ + kDriftFrames;
}

float BotFighter::TurnToward(const ScreenModel& screen, PlayerDriver& driver, Vector3 point, float yawDrift,
                             float pitchDrift) {
  const ModelPose& eye = screen.world.camera;
  const Vector3 to = point - eye.position;
  const float flat = Mathf::Sqrt(to.x * to.x + to.z * to.z);
  const float yawError = Mathf::WrapAngle(Heading(eye.position, point) + yawDrift - eye.yaw);
  // The pitch grows looking down.
  const float wantedPitch = -Mathf::Atan2(to.y, flat) * Mathf::Rad2Deg + pitchDrift;
  const float pitchError = wantedPitch - eye.pitch;
  const float remaining = Mathf::Sqrt(yawError * yawError + pitchError * pitchError);
  if (driver.turnLanding() || remaining < 1e-3f) return remaining;
  // A swipe lands every other frame: each may turn two frames' worth.
  const float most = player_.turnSpeed * 2.0f / kFrames;
  const float scale = remaining > most ? most / remaining : 1.0f;
  driver.Turn(yawError * scale, -pitchError * scale);
  return remaining;
}

void BotFighter::WalkToward(const ScreenModel& screen, PlayerDriver& driver, Vector3 point, float sideways) {
  const Vector3 at = screen.world.player.position;
  Vector3 to = point - at;
  to.y = 0.0f;
  const float length = to.magnitude();
  if (length < 0.3f) {
    driver.SetMove(sideways, 0.0f);
    return;
  }
  to = to * (1.0f / length);
  const float yaw = screen.world.player.yaw * Mathf::Deg2Rad;
  const Vector3 forward{Mathf::Sin(yaw), 0.0f, Mathf::Cos(yaw)};
  const Vector3 right{Mathf::Cos(yaw), 0.0f, -Mathf::Sin(yaw)};
  if (frame_ < unstickUntil_) sideways += unstick_;
  driver.SetMove(Mathf::Clamp(Vector3::Dot(to, right) + sideways, -1.0f, 1.0f), Vector3::Dot(to, forward));
  movingWanted_ = true;
}

void BotFighter::WalkPathTo(const ScreenModel& screen, PlayerDriver& driver, Vector3 goal, bool face) {
  const Vector3 at = screen.world.player.position;
  if (nav_.ready()) {
    const bool moved = !walking_ || FlatDistance(goal, pathGoal_) > 3.0f;
    if (moved || frame_ - plannedAt_ >= kReplanFrames || !nav_.hasPath()) {
      walking_ = nav_.Plan(at, goal);
      pathGoal_ = goal;
      plannedAt_ = frame_;
    }
  }
  const Vector3 next = walking_ && nav_.hasPath() ? nav_.Steer(at) : goal;
  if (face) {
    Vector3 look = next;
    look.y = screen.world.camera.position.y;
    TurnToward(screen, driver, look, 0.0f, 0.0f);
  }
  WalkToward(screen, driver, next, 0.0f);
}

void BotFighter::SeeToWeapon(const ScreenModel& screen, PlayerDriver& driver, bool safe) {
  const ModelWeapon& gun = screen.hud.weapon;
  const int slot = std::clamp(gun.slot, 0, 31);
  magazine_[slot] = std::max(magazine_[slot], gun.ammo);
  if (gun.reloading) return;
  // The carried gun up: the buttons show no names, so each is tried in turn until its name is in
  // the HUD.
  constexpr int kMostWeaponTries = 4;
  if (!carried_.empty() && gun.name != carried_ && weaponTries_ < kMostWeaponTries && frame_ >= weaponPressAt_ &&
      (gun.ammo > 0 || gun.reserve > 0)) {
    const char* button = weaponTries_ % 2 == 0 ? "SecondaryWeapon" : "BackupWeapon";
    if (const ModelControl* c = Control(screen, button); c != nullptr && PressModelControl(*c).ok) {
      driver.SetFire(false);
      ++weaponTries_;
      weaponPressAt_ = frame_ + kFrames / 2;
      return;
    }
  }
  if (gun.ammo == 0 && gun.reserve == 0) {
    // Empty: the other weapon the buttons offer.
    if (frame_ >= weaponPressAt_) {
      weaponPressAt_ = frame_ + kFrames;
      for (const char* name : {"SecondaryWeapon", "BackupWeapon"}) {
        if (const ModelControl* c = Control(screen, name); c != nullptr && PressModelControl(*c).ok) break;
      }
    }
    return;
  }
  const bool low = gun.ammo * 5 < magazine_[slot] * 3;
  if (gun.reserve > 0 && (gun.ammo == 0 || (safe && low) || (safe && covering_ && gun.ammo < magazine_[slot]))) {
    driver.SetFire(false);
    driver.Reload();
  }
}

bool BotFighter::Grenade(const ScreenModel& screen, PlayerDriver& driver, const ModelSoldier& target) {
  if (player_.grenadeGroup <= 0 || screen.hud.grenades <= 0 || frame_ < grenadeAgainAt_) return false;
  if (target.distance < kGrenadeMin || target.distance > kGrenadeMax) return false;
  int near = 0;
  for (const ModelSoldier& s : screen.world.soldiers) {
    if (Alive(s) && FlatDistance(s.pose.position, target.pose.position) <= kGroupRadius) ++near;
  }
  if (near < player_.grenadeGroup) return false;
  driver.ThrowGrenade();
  grenadeAgainAt_ = frame_ + 4 * kFrames;
  return true;
}

void BotFighter::Engage(const ScreenModel& screen, PlayerDriver& driver, const ModelSoldier& target) {
  const ModelHud& hud = screen.hud;
  const Vector3 at = screen.world.player.position;
  seenAny_ = true;
  lastSeen_ = target.pose.position;
  lastSeenFrame_ = frame_;
  walking_ = false;

  // Hurt with enemies in sight: back off behind something solid, reload there, come out again.
  if (!covering_ && frame_ >= coverAgainAt_ && hud.maxHealth > 0.0f &&
      hud.health < player_.coverBelow * hud.maxHealth) {
    Vector3 spot;
    if (nav_.FindCover(at, target.pose.position, 12.0f, spot)) {
      covering_ = true;
      coverAt_ = spot;
      coverUntil_ = frame_ + 5 * kFrames;
    }
    coverAgainAt_ = frame_ + 12 * kFrames;
  }

  const bool reacted = frame_ >= reactAt_;
  const bool head = target.distance < player_.headAimRange;
  const Vector3 point = head ? target.head : target.body;
  if (frame_ >= driftAt_) DrawAimDrift();
  float remaining = 1e9f;
  if (reacted) remaining = TurnToward(screen, driver, point, yawDrift_, pitchDrift_);

  // The sights are on when what is left to turn is within the part's size as seen from here.
  const float size = head ? 0.15f : 0.3f;
  const float tolerance = std::max(0.5f, Mathf::Atan2(size, std::max(target.distance, 0.1f)) * Mathf::Rad2Deg);
  const bool loaded = hud.weapon.ammo > 0 && !hud.weapon.reloading;
  const bool fire = reacted && loaded && remaining <= tolerance + player_.aimError * 0.5f;
  driver.SetFire(fire);
  if (fire) {
    if (firingFrames_ == 0 || target.id != targetId_) targetHealth_ = target.health;
    if (target.health < targetHealth_) {
      targetHealth_ = target.health;
      firingFrames_ = 1;
    } else if (++firingFrames_ > kFutileFiringFrames) {
      // The shots do not tell from here: closer.
      engageRange_ = std::max(kNearestEngage, std::min(engageRange_, target.distance) * 0.7f);
      firingFrames_ = 1;
    }
  }
  if (reacted) Grenade(screen, driver, target);

  movingWanted_ = false;
  if (covering_) {
    if (FlatDistance(at, coverAt_) > 0.8f) {
      WalkToward(screen, driver, coverAt_, 0.0f);
    } else {
      driver.SetMove(0.0f, 0.0f);
    }
    return;
  }
  if (target.distance > engageRange_) {
    WalkPathTo(screen, driver, target.pose.position, false);
  } else if (target.distance < 4.0f) {
    driver.SetMove(0.0f, -0.6f);
    movingWanted_ = true;
  } else {
    // A thumb keeps moving a little while it fights.
    if (frame_ >= strafeUntil_) {
      const std::uint32_t r = NextRandom();
      strafe_ = (r % 3u == 0u) ? 0.0f : ((r & 4u) != 0u ? 0.6f : -0.6f);
      strafeUntil_ = frame_ + kFrames + static_cast<int>(NextRandom() % static_cast<std::uint32_t>(kFrames));
    }
    driver.SetMove(frame_ < unstickUntil_ ? unstick_ : strafe_, 0.0f);
    movingWanted_ = strafe_ != 0.0f;
  }
}

void BotFighter::Seek(const ScreenModel& screen, PlayerDriver& driver, const ModelSoldier& marked) {
  driver.SetFire(false);
  targetId_ = 0;
  // Standing its ground (or backing off to cover) while the view comes round to the marker.
  if (covering_ && FlatDistance(screen.world.player.position, coverAt_) > 0.8f) {
    WalkToward(screen, driver, coverAt_, 0.0f);
  } else {
    driver.SetMove(0.0f, 0.0f);
    movingWanted_ = false;
  }
  TurnToward(screen, driver, marked.body, 0.0f, 0.0f);
}

void BotFighter::Hunt(const ScreenModel& screen, PlayerDriver& driver) {
  driver.SetFire(false);
  targetId_ = 0;
  const Vector3 at = screen.world.player.position;
  // Where it saw one last, while that is fresh; else where the screen's markers show the nearest.
  const ModelSoldier* nearest = nullptr;
  for (const ModelSoldier& s : screen.world.soldiers) {
    if (Alive(s) && (nearest == nullptr || s.distance < nearest->distance)) nearest = &s;
  }
  Vector3 goal = nearest != nullptr ? nearest->pose.position : at;
  if (seenAny_ && frame_ - lastSeenFrame_ < kLastSeenFrames && FlatDistance(at, lastSeen_) > 2.0f) goal = lastSeen_;
  else seenAny_ = false;
  WalkPathTo(screen, driver, goal, true);
}

void BotFighter::BetweenWaves(const ScreenModel& screen, PlayerDriver& driver) {
  driver.SetFire(false);
  targetId_ = 0;
  const ModelHud& hud = screen.hud;
  const bool hurt = hud.maxHealth > 0.0f && hud.health < 0.7f * hud.maxHealth;
  // First aid first when hurt, else the nearest drop (the guns dropped are worse than its own).
  const ModelDrop* choice = nullptr;
  for (const ModelDrop& d : screen.world.drops) {
    if (d.distance > kDropReach || d.kind == "gun") continue;
    const bool aid = hurt && d.kind == "health";
    const bool choiceAid = choice != nullptr && hurt && choice->kind == "health";
    if (choice == nullptr || (aid && !choiceAid) || (aid == choiceAid && d.distance < choice->distance)) choice = &d;
  }
  movingWanted_ = false;
  if (choice != nullptr) {
    WalkPathTo(screen, driver, choice->position, true);
    return;
  }
  walking_ = false;
  driver.SetMove(0.0f, 0.0f);
}

void BotFighter::Act(const ScreenModel& screen, PlayerDriver& driver) {
  ++frame_;
  if (!screen.inMission) return;
  const ModelHud& hud = screen.hud;
  if (hud.dead || hud.outcome != "running" || hud.paused) return;
  if (!navTried_) {
    navTried_ = true;
    nav_.Build();
  }
  const Vector3 at = screen.world.player.position;

  // Walking into something: step aside for a while.
  if (frame_ >= stuckCheckAt_) {
    stuckCheckAt_ = frame_ + kFrames / 2;
    if (movingWanted_ && FlatDistance(at, lastPosition_) < 0.3f) {
      unstick_ = (NextRandom() & 1u) != 0u ? 1.0f : -1.0f;
      unstickUntil_ = frame_ + kFrames;
      plannedAt_ = -1000000;
    }
    lastPosition_ = at;
  }
  if (covering_ && frame_ >= coverUntil_) covering_ = false;

  // The enemy to fight: the one fought so far while it stays in sight, else the nearest seen on
  // the screen. One in the open but off the screen is only a marker at its edge: the player
  // turns toward the nearest such before anything else.
  const ModelSoldier* target = nullptr;
  const ModelSoldier* nearestSeen = nullptr;
  const ModelSoldier* nearestOffScreen = nullptr;
  bool anyAlive = false;
  for (const ModelSoldier& s : screen.world.soldiers) {
    if (!Alive(s)) continue;
    anyAlive = true;
    if (!s.inSight) continue;
    if (s.id == targetId_) target = &s;
    if (std::fabs(s.bearing) > kViewHalfAngle) {
      if (nearestOffScreen == nullptr || s.distance < nearestOffScreen->distance) nearestOffScreen = &s;
      continue;
    }
    if (nearestSeen == nullptr || s.distance < nearestSeen->distance) nearestSeen = &s;
  }
  if (target == nullptr && nearestSeen != nullptr) {
    target = nearestSeen;
    // A new enemy on the screen, the first or the next after a kill: the thumb moves only once
    // the player has taken it in.
    reactAt_ = frame_ + static_cast<int>(player_.reactionTime * kFrames + 0.5f);
    targetId_ = target->id;
    firingFrames_ = 0;
  }
  SeeToWeapon(screen, driver, target == nullptr || covering_);
  if (target != nullptr) {
    Engage(screen, driver, *target);
  } else if (nearestOffScreen != nullptr) {
    Seek(screen, driver, *nearestOffScreen);
  } else if (anyAlive) {
    Hunt(screen, driver);
  } else {
    BetweenWaves(screen, driver);
  }
}

}  // namespace fieldops
