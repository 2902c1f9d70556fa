// A fight on the kit alone: the player's shots kill an enemy through its hit zone, an enemy's shots
// lower the player's hit points, a grenade blast hits as an explosion.

#include <gtest/gtest.h>

#include "kits/shooter/shot_random.h"
#include "kits/shooter/shooter_scene.h"

namespace fieldops::testing {
namespace {

class KitFightTest : public ::testing::Test, public ShooterScene {
 protected:
  GameObject& soldier = MakeSoldier("Soldier", false);

  Transform& SpawnEnemyAt(Vector3 at) {
    if (enemies->Capacity(soldier) == 0) enemies->AddPrefab(soldier, 2);
    Transform* t = enemies->Spawn(soldier, at, Quaternion::LookRotation(Vector3::back()));
    EXPECT_NE(t, nullptr);
    indicator->AddIndicator(t, 0);
    return *t;
  }
};

TEST_F(KitFightTest, PlayerShotsKillAnEnemyThroughItsHitZone) {
  Transform& enemy = SpawnEnemyAt({0, 0, 10});
  auto& record = *enemy.gameObject().GetComponent<CharacterDamage>();
  auto& ai = *enemy.gameObject().GetComponent<CharacterAI>();
  int deaths = 0;
  record.onDie.AddListener([&deaths] { ++deaths; });

  input->fireHold = true;
  RunSeconds(2.0);
  input->fireHold = false;

  TestZone& zone = ZoneOf(enemy);
  ASSERT_FALSE(zone.hits.empty());
  for (const TestZone::Hit& h : zone.hits) {
    EXPECT_TRUE(h.isPlayer);
    EXPECT_FALSE(h.isExplosion);
    EXPECT_FLOAT_EQ(h.damage, static_cast<float>(rifle->damage));
  }
  EXPECT_TRUE(record.dead);
  EXPECT_LE(record.hitPoints, 0.0f);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(ai.enabled()) << "the controller is off while the character is dead";
  // Five hits of 20 kill a soldier of 100; the corpse takes later shots without effect.
  EXPECT_GT(zone.hits.size(), 5u);
  EXPECT_FLOAT_EQ(record.hitPoints, 0.0f);

  // The body goes back to the pool after it has lain for a while, and its mark goes with it.
  RunSeconds(record.bodyStayTime + 0.1);
  EXPECT_FALSE(enemies->IsSpawned(enemy));
  EXPECT_FALSE(indicator->HasIndicator(enemy));
  EXPECT_EQ(deaths, 1);

  // Handed out again, the character is whole and its controller on.
  Transform& again = SpawnEnemyAt({0, 0, 10});
  EXPECT_EQ(&again, &enemy);
  EXPECT_FLOAT_EQ(record.hitPoints, record.maxHitPoints);
  EXPECT_FALSE(record.dead);
  EXPECT_TRUE(ai.enabled());
}

TEST_F(KitFightTest, EnemyShotsLowerThePlayersHitPoints) {
  Transform& enemy = SpawnEnemyAt({0, 0, 12});
  auto& ai = *enemy.gameObject().GetComponent<CharacterAI>();
  RunSeconds(3.0);
  ASSERT_GT(ai.shotsFired, 0);
  // No spread: every shot lands on the player.
  EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints - ai.damage * static_cast<float>(ai.shotsFired));
  EXPECT_FALSE(player->dead);
}

TEST_F(KitFightTest, EnemyWalksTowardThePlayerUntilItsStopDistance) {
  Transform& enemy = SpawnEnemyAt({0, 0, 25});
  auto& ai = *enemy.gameObject().GetComponent<CharacterAI>();
  ai.attackRange = 0.0f;  // walking only
  RunSeconds(10.0);
  const float d = Vector3::Distance({enemy.position().x, 0, enemy.position().z}, {0, 0, 0});
  EXPECT_NEAR(d, ai.stopDistance, 0.2f);
}

TEST_F(KitFightTest, GrenadeBlastHitsAsAnExplosionAndSparesTheThrower) {
  Transform& enemy = SpawnEnemyAt({0, 0, 9});
  enemy.gameObject().GetComponent<CharacterAI>()->attackRange = 0.0f;  // a silent target
  grenade->projectileSpeed = 8.0f;
  input->grenadeHold = true;
  RunSeconds(0.1);
  input->grenadeHold = false;
  EXPECT_EQ(grenade->ammo, 2) << "a throw takes one grenade";
  EXPECT_EQ(grenade->bulletsLeft, 2);
  RunSeconds(grenade->fuseTime + 0.2);

  TestZone& zone = ZoneOf(enemy);
  ASSERT_EQ(zone.hits.size(), 1u) << "one blast reaches a character once";
  EXPECT_TRUE(zone.hits[0].isExplosion);
  EXPECT_TRUE(zone.hits[0].isPlayer);
  EXPECT_GT(zone.hits[0].damage, 0.0f);
  EXPECT_TRUE(enemy.gameObject().GetComponent<CharacterDamage>()->dead);
  EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints);
}

TEST_F(KitFightTest, CompanionShootsTheNearestEnemy) {
  GameObject& companion = MakeSoldier("Companion", true);
  enemies->AddPrefab(companion, 1);
  Transform& near = SpawnEnemyAt({2, 0, 12});
  Transform& far = SpawnEnemyAt({-2, 0, 20});
  near.gameObject().GetComponent<CharacterAI>()->attackRange = 0.0f;
  far.gameObject().GetComponent<CharacterAI>()->attackRange = 0.0f;
  Transform* friendly = enemies->Spawn(companion, {0, 0, 2}, Quaternion::identity());
  ASSERT_NE(friendly, nullptr);
  RunSeconds(3.0);
  EXPECT_FALSE(ZoneOf(near).hits.empty());
  for (const TestZone::Hit& h : ZoneOf(near).hits) EXPECT_FALSE(h.isPlayer);
  EXPECT_TRUE(ZoneOf(far).hits.empty());
  EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints);
}

// The same seed plays the same fight: spread shots land on the same frames.
float PlaySeededFight(int seed) {
  ShooterScene scene;
  ShotRandom::InitState(seed);
  GameObject& soldier = scene.MakeSoldier("Soldier", false);
  soldier.GetComponent<CharacterAI>()->spread = 5.0f;
  scene.enemies->AddPrefab(soldier, 2);
  scene.enemies->Spawn(soldier, {1, 0, 14}, Quaternion::identity());
  scene.enemies->Spawn(soldier, {-1, 0, 16}, Quaternion::identity());
  scene.RunSeconds(4.0);
  return scene.player->hitPoints;
}

TEST(KitFightSeedTest, SeededFightsAreReproducible) {
  const float first = PlaySeededFight(7);
  EXPECT_EQ(first, PlaySeededFight(7));
  EXPECT_LT(first, 100.0f);
}

}  // namespace
}  // namespace fieldops::testing
