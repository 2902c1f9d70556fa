/*
 * Tests weapon switching, reloading, blasts, pooled one-shot sounds and the sound hook in the
 * arena of ShooterScene. The fixture puts a pistol in slot 2 beside the scene's rifle in slot 3
 * and runs the switch routines on a separate loadout component. A routine does its first part
 * inside StartCoroutine and the rest as frames pass, so tests look at the state both right after
 * the call and after RunSeconds.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include <algorithm>
#include <string>
#include <vector>

#include "kits/shooter/clip_player.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shooter_sounds.h"
#include "kits/shooter/weapon_effects.h"
#include "kits/shooter/shooter_scene.h"

namespace fieldops::testing {
namespace {

// The game starts switches on a component of its own (its loadout), not on the switcher.
class Loadout : public Component {};

class WeaponsTest : public ::testing::Test, public ShooterScene {
 protected:
  WeaponBehavior* pistol = nullptr;
  Loadout* loadout = nullptr;

  void SetUp() override {
    GameObject& pistolObject = GameObject::Create("Pistol", &weapons->transform());
    pistol = &pistolObject.AddComponent<WeaponBehavior>();
    // The scene sized the rack to four slots, so 2 is a valid index. Slots 0 and 1 stay empty, and
    // the empty slot test relies on that.
    weapons->weaponOrder[2] = &pistolObject;
    loadout = &GameObject::Create("Loadout").AddComponent<Loadout>();
    // One frame lets the components start; after it only the weapon in hand is active.
    RunSeconds(kFrame);
  }
};

TEST_F(WeaponsTest, SwitchRoutineDrawsTheSlotAndBlocksFireMeanwhile) {
  EXPECT_EQ(weapons->currentWeapon, 3);
  EXPECT_TRUE(rifle->gameObject().activeSelf());
  EXPECT_FALSE(pistol->gameObject().activeSelf());

  // No frame has run when the next checks are made: the new slot number and the block on firing
  // are in place as soon as the routine starts.
  loadout->StartCoroutine(weapons->SelectWeapon(2, false, false));
  EXPECT_EQ(weapons->currentWeapon, 2) << "the slot being drawn is the one in hand";
  EXPECT_TRUE(weapons->switching);
  EXPECT_FALSE(pistol->Fire());
  RunSeconds(weapons->switchTime + 0.05);
  EXPECT_FALSE(weapons->switching);
  EXPECT_TRUE(pistol->gameObject().activeSelf());
  EXPECT_FALSE(rifle->gameObject().activeSelf());
  EXPECT_TRUE(pistol->Fire());
}

TEST_F(WeaponsTest, ALaterSwitchOvertakesOneThatRuns) {
  loadout->StartCoroutine(weapons->SelectWeapon(2));
  // Three frames in, the first switch is still under way.
  RunSeconds(0.05);
  loadout->StartCoroutine(weapons->SelectWeapon(3));
  // Long enough for both routines to end. The overtaken one must not finish its draw late, which
  // would bring back the pistol or leave the switching flag set.
  RunSeconds(weapons->switchTime + 0.1);
  EXPECT_EQ(weapons->currentWeapon, 3);
  EXPECT_TRUE(rifle->gameObject().activeSelf());
  EXPECT_FALSE(pistol->gameObject().activeSelf());
  EXPECT_FALSE(weapons->switching);
}

TEST_F(WeaponsTest, ASwitchToAnEmptySlotChangesNothing) {
  // An empty slot, an index below the rack and one past its four slots are all ignored, without an
  // error and without blocking the weapons.
  loadout->StartCoroutine(weapons->SelectWeapon(1));
  loadout->StartCoroutine(weapons->SelectWeapon(-1));
  loadout->StartCoroutine(weapons->SelectWeapon(40));
  RunSeconds(0.5);
  EXPECT_EQ(weapons->currentWeapon, 3);
  EXPECT_FALSE(weapons->switching);
}

TEST_F(WeaponsTest, StoppingTheSwitchRoutineDoesNotLeaveTheWeaponsBlocked) {
  // The routine is cut off before its last step, and no frame runs before the check. The flag must
  // clear at the moment the routine is stopped, or no weapon could fire again.
  loadout->StartCoroutine(weapons->SelectWeapon(2));
  loadout->gameObject().SetActive(false);  // the loadout's routines stop with it
  EXPECT_FALSE(weapons->switching);
}

TEST_F(WeaponsTest, ReloadLoadsInStepsFromTheReserve) {
  struct Case {
    int perMag, left, reserve, perStep;
    int leftAfter, reserveAfter;
  };
  // First case: 18 rounds are missing, so 12 becomes 30 and the reserve drops from 100 to 82.
  // Third case: the magazine goes 0, 2, 4 and the reserve 10, 8, 6.
  const Case cases[] = {
      {30, 12, 100, 30, 30, 82},  // a magazine at once
      {30, 12, 5, 30, 17, 0},     // the reserve runs out
      {4, 0, 10, 2, 4, 6},        // two per step, two steps
      {30, 30, 100, 30, 30, 100}, // full: nothing to do
  };
  for (const Case& c : cases) {
    rifle->bulletsPerMag = c.perMag;
    rifle->bulletsToReload = c.perStep;
    rifle->SetAmmunition(c.left, c.reserve);
    rifle->Reload();
    // The longest case needs two steps, so three reload times cover every case.
    RunSeconds(3 * rifle->reloadTime + 0.1);
    EXPECT_EQ(rifle->bulletsLeft, c.leftAfter) << c.perMag << "/" << c.left << "/" << c.reserve;
    EXPECT_EQ(rifle->ammo, c.reserveAfter);
    EXPECT_FALSE(rifle->reloading);
  }
}

TEST_F(WeaponsTest, AnEmptyMagazineReloadsInsteadOfFiring) {
  rifle->SetAmmunition(1, 30);
  EXPECT_TRUE(rifle->Fire());
  // Firing the last round starts the reload by itself, without a second pull of the trigger.
  EXPECT_TRUE(rifle->reloading);
  RunSeconds(1.0);
  EXPECT_FALSE(rifle->Fire()) << "still reloading";
  // One more full reload time on top of the second already spent is sure to pass the end.
  RunSeconds(rifle->reloadTime);
  EXPECT_EQ(rifle->bulletsLeft, 30);
  EXPECT_EQ(rifle->ammo, 0);
}

TEST_F(WeaponsTest, ExplosionsShowTheirEffectOnlyWhileTheFlagIsOn) {
  WeaponEffects& fx = WeaponEffects::Get();
  EXPECT_EQ(WeaponEffects::Find(), &fx);
  // Far from the player, with a radius of 4, so that only the counters change. The blast is
  // counted whether or not its effect is shown.
  fx.Explode({0, 0, 50}, 4.0f, 100.0f, 5.0f, nullptr, true);
  EXPECT_EQ(fx.explosions, 1);
  EXPECT_EQ(fx.effectsShown, 0);
  fx.explosionEffectsEnabled = true;
  fx.Explode({0, 0, 50}, 4.0f, 100.0f, 5.0f, nullptr, true);
  EXPECT_EQ(fx.explosions, 2);
  EXPECT_EQ(fx.effectsShown, 1);
}

TEST_F(WeaponsTest, ABlastHitsEveryCharacterInRangeOnceAndFallsOffWithDistance) {
  GameObject& soldier = MakeSoldier("Soldier", false);
  // With no attack range the soldiers hold their fire, so the zones record nothing but the blast.
  soldier.GetComponent<CharacterAI>()->attackRange = 0.0f;
  enemies->AddPrefab(soldier, 3);
  Transform* nearOne = enemies->Spawn(soldier, {0, 0, 20}, Quaternion::identity());
  Transform* farOne = enemies->Spawn(soldier, {4, 0, 20}, Quaternion::identity());
  Transform* outside = enemies->Spawn(soldier, {12, 0, 20}, Quaternion::identity());
  // Centred on the first soldier's body, which sits one unit above its feet, so that one takes the
  // full 80. The second is 4 units away, within the radius of 6, and takes less but at least half;
  // the third is 12 away. No frame runs after the spawns, so none of them has walked.
  WeaponEffects::Get().Explode({0, 1, 20}, 6.0f, 80.0f, 5.0f, nullptr, false);
  ASSERT_EQ(ZoneOf(*nearOne).hits.size(), 1u);
  ASSERT_EQ(ZoneOf(*farOne).hits.size(), 1u);
  EXPECT_TRUE(ZoneOf(*outside).hits.empty());
  EXPECT_FLOAT_EQ(ZoneOf(*nearOne).hits[0].damage, 80.0f);
  EXPECT_LT(ZoneOf(*farOne).hits[0].damage, 80.0f);
  EXPECT_GE(ZoneOf(*farOne).hits[0].damage, 40.0f);
  EXPECT_FALSE(ZoneOf(*farOne).hits[0].isPlayer);
  EXPECT_TRUE(ZoneOf(*farOne).hits[0].isExplosion);
}

TEST_F(WeaponsTest, OneShotSoundsReusePooledSources) {
  AudioClip shot("HeadShot", 0.5f);
  AudioSource* first = ClipPlayer::PlayClipAtPoint(shot, {1, 2, 3}, 0.6f, 0.0f, 1.0f, 1.0f, 500.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FLOAT_EQ(first->volume(), 0.6f);
  EXPECT_FLOAT_EQ(first->spatialBlend(), 0.0f);
  EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
  AudioSource* second = ClipPlayer::PlayClipAtPoint(shot, {}, 1.0f);
  EXPECT_NE(second, first) << "a busy source is not cut off while a free one waits";
  // The clip lasts 0.5 s, so both sources have finished by now, and the first one is handed out
  // again.
  RunSeconds(0.6);
  EXPECT_EQ(ClipPlayer::PlayClipAtPoint(shot, {}, 1.0f), first) << "a source that finished is reused";
  // More calls than there are sources, with no frame in between for one to finish. A call must
  // still get a source, even when all are playing.
  for (int i = 0; i < ClipPlayer::kSources + 4; ++i) {
    EXPECT_NE(ClipPlayer::PlayClipAtPoint(shot, {}, 1.0f), nullptr);
  }
}

TEST_F(WeaponsTest, TheKitAsksForItsSoundsAtItsMoments) {
  std::vector<std::string> heard;
  // The name is copied into the list, as the hook gets only a view of it.
  ShooterHooks::Set().playSound = [&heard](std::string_view name) { heard.emplace_back(name); };
  rifle->fireSound = "ShotRifle";
  rifle->secondsBetweenShots = 0.25f;
  rifle->SetAmmunition(1, 30);
  ASSERT_TRUE(rifle->Fire());
  // The last round fired starts the reload at once.
  EXPECT_EQ(heard, (std::vector<std::string>{"ShotRifle", std::string(ShooterSounds::Reload)}));
  RunSeconds(rifle->reloadTime * 0.5);
  EXPECT_NEAR(rifle->reloadProgress(), 0.5f, 0.05f);
  // One and a half reload times have now passed, so the reload is over and the progress is back at
  // 0.
  RunSeconds(rifle->reloadTime);
  EXPECT_FLOAT_EQ(rifle->reloadProgress(), 0.0f) << "no reload under way";

  // Dry: a held trigger clicks at the fire rate, not every frame.
  heard.clear();
  // With no reserve either, a reload cannot start and hide the dry clicks.
  rifle->SetAmmunition(0, 0);
  // 60 frames are one second. At 0.25 s between clicks they fall at about 0, 0.25, 0.5 and 0.75 s:
  // four, give or take one.
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_FALSE(rifle->Fire());
    RunSeconds(kFrame);
  }
  const auto clicks = std::count(heard.begin(), heard.end(), std::string(ShooterSounds::DryFire));
  EXPECT_GE(clicks, 3);
  EXPECT_LE(clicks, 5) << "one second at a quarter second between shots";

  heard.clear();
  WeaponEffects::Get().Explode({0, 0, 50}, 4.0f, 100.0f, 5.0f, nullptr, true);
  // The blast at z = 50 does not reach the player, so the single hit counted below is this one.
  player->ApplyDamage(10.0f, {0, 0, -1}, {3, 1, 4}, nullptr, false, false);
  EXPECT_EQ(heard, (std::vector<std::string>{std::string(ShooterSounds::Blast), std::string(ShooterSounds::PlayerHurt)}));
  EXPECT_EQ(player->hitsTaken, 1);
  EXPECT_EQ(player->lastAttackerPosition, Vector3(3, 1, 4));
}

TEST_F(WeaponsTest, ThePlayersHitsOnLivingSoldiersAreCountedAndHeard) {
  std::vector<std::string> heard;
  ShooterHooks::Set().playSound = [&heard](std::string_view name) { heard.emplace_back(name); };
  GameObject& soldier = MakeSoldier("Soldier", false);
  soldier.GetComponent<CharacterAI>()->attackRange = 0.0f;
  enemies->AddPrefab(soldier, 1);
  Transform* one = enemies->Spawn(soldier, {0, 0, 20}, Quaternion::identity());
  CharacterDamage* record = one->gameObject().GetComponent<CharacterDamage>();
  ASSERT_NE(record, nullptr);
  record->ApplyDamage(1.0f, {0, 0, 1}, {0, 1, 0}, &player->transform(), true, false, nullptr, 0.0f);
  // The same hit without the player flag, as a companion's shot would be: neither counted nor
  // heard. One point each leaves the soldier alive for both.
  record->ApplyDamage(1.0f, {0, 0, 1}, {0, 1, 0}, nullptr, false, false, nullptr, 0.0f);
  EXPECT_EQ(player->hitsLanded, 1) << "only the player's own hit";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(ShooterSounds::HitLanded)), 1);
  record->Die();
  record->ApplyDamage(1.0f, {0, 0, 1}, {0, 1, 0}, &player->transform(), true, false, nullptr, 0.0f);
  EXPECT_EQ(player->hitsLanded, 1) << "a body is no hit";
}

}  // namespace
}  // namespace fieldops::testing
