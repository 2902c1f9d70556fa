#include "content/player_rig.h"

#include <string>

#include "content/game_content.h"
#include "content/touch_input_feed.h"
#include "engine/physics/sphere_collider.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "kits/tween/tween_animation.h"
#include "mission/grenade_counter.h"
#include "mission/player_trigger_script.h"
#include "mission/set_gun_upgrades.h"
#include "mission/strafe_tween.h"
#include "mission/weapon_selection.h"
#include "util/set_explosive_effects_on_enable.h"

namespace fieldops {

namespace {

constexpr int kStartSlot = WeaponSelection::kStartSlot;

void AddSlot(PlayerWeapons& rack, int slot, const std::string& name, const KitWeaponData& kit) {
  // Named apart from the screen's controls, which a front end finds by name.
  GameObject& go = GameObject::Create("Weapon " + name, &rack.transform());
  go.AddComponent<WeaponBehavior>(kit.settings);
  if (kit.launcher) go.AddComponent<SetM79ReloadCount>();
  if (kit.settings.fireMode == WeaponFireMode::Explosive) go.AddComponent<SetExplosiveEffectsOnEnable>();
  // Only the weapon in hand shows; the switcher draws the start slot on its first frame.
  go.SetActive(slot == kStartSlot);
  if (static_cast<int>(rack.weaponOrder.size()) <= slot) rack.weaponOrder.resize(static_cast<std::size_t>(slot) + 1);
  rack.weaponOrder[static_cast<std::size_t>(slot)] = &go;
}

}  // namespace

PlayerRig BuildPlayerRig(GameContent& content, WeaponSelection& loadout) {
  const ContentData& data = content.data();
  const PlayerData& p = data.game.player;
  PlayerRig rig;

  GameObject& root = GameObject::Create("Player");
  root.SetTag("Player");
  const SectionData& section = data.sections.sections[static_cast<std::size_t>(content.chosenSection())];
  // Where the mission puts the player when the section's sampler finds no start point.
  root.transform().SetPosition(section.anchor + Vector3{0.0f, 1.0f, 0.0f});
  InputControl& input = root.AddComponent<InputControl>();
  // Solid, so enemy shots land on the player; drops and dropped guns are triggers it walks into.
  root.AddComponent<SphereCollider>(0.5f);
  PlayerCharacter& player = root.AddComponent<PlayerCharacter>();
  player.hitPoints = player.maximumHitPoints = p.hitPoints;
  player.walkSpeed = p.walkSpeed;
  player.diagonalStrafeAmount = p.diagonalStrafeAmount;
  player.lookSpeed = p.lookSpeed;
  player.slowMotionTimeScale = p.slowMotionTimeScale;
  player.deathFadeTime = p.deathFadeTime;
  player.inputControl = &input;
  root.AddComponent<PlayerTriggerScript>().weaponSelection = &loadout;
  root.AddComponent<TouchInputFeed>().inputControl = &input;
  // The strafe sway steers this tween's end value; it is not played, so the player itself
  // never slides.
  TweenAnimation& sway = root.AddComponent<TweenAnimation>();
  sway.autoPlay = false;
  root.AddComponent<PlayerStrafeScript>();
  GameObject::Create("Marker", &root.transform()).AddComponent<MiniMapItem>().kind = MiniMapItem::Player;

  GameObject& eye = GameObject::Create("Eye", &root.transform());
  eye.transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
  player.cameraTransform = &eye.transform();

  GameObject& rackObject = GameObject::Create("Weapons", &eye.transform());
  PlayerWeapons& rack = rackObject.AddComponent<PlayerWeapons>();
  rack.firstWeapon = rack.currentWeapon = kStartSlot;
  rack.switchTime = p.switchTime;
  rack.inputControl = &input;
  player.weapons = &rack;
  for (const ExtraSlotData& e : data.weapons.extraSlots) AddSlot(rack, e.slot, e.name, e.kit);
  for (const CatalogueWeaponData& w : data.weapons.catalogue) {
    if (w.carried) AddSlot(rack, w.record.weaponID, *w.record.weaponName, w.kit);
  }
  rackObject.AddComponent<SetGunUpgrades>();

  GameObject& grenadeObject = GameObject::Create("Weapon GRENADE", &rackObject.transform());
  WeaponBehavior& grenade = grenadeObject.AddComponent<WeaponBehavior>(data.weapons.grenade.settings);
  grenade.offhandGrenade = true;
  grenadeObject.AddComponent<UpdateGrenadeAmmo>();
  grenadeObject.AddComponent<SetExplosiveEffectsOnEnable>();
  rack.grenadeWeapon = &grenade;

  rig.root = &root;
  rig.character = &player;
  rig.eye = &eye.transform();
  rig.weapons = &rack;
  rig.grenade = &grenade;
  return rig;
}

}  // namespace fieldops
