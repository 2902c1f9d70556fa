// Enemies and hit zones on real characters of a mission: the death report (enemies only), the
// spinning dropped gun, the per-zone damage, the headshot test and its once-per-life rule, the
// corpse filter, and the enemies' looks moving on with the waves.

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/appearance/texture.h"
#include "mission/change_enemy_materials.h"
#include "mission/combat_world.h"

namespace fieldops::testing {
namespace {

// Strikes, kills and revives characters of a running fight and checks what each hit is reported
// as. HitFrom sends a hit straight to a zone, with the distance, the shooter's side and the blast
// flag under the test's control, while Kill and KillAll serve where the manner of death does not
// matter. Results are read from the characters' hit points, the tally of raised events and the
// mission's own totals. Switching a character off and on again stands for its reuse by the pool.
class EnemyTest : public ::testing::Test, public CombatWorld {
 protected:
  /// A player hit on a zone from `distance` units straight in front of it.
  static void HitFrom(LocationDamage& zone, float damage, float distance, bool isPlayer = true,
                      bool isExplosion = false) {
    // The shooter stands on the line of fire, so the distance to the zone is exactly the one asked
    // for.
    const Vector3 from = zone.transform().position() + Vector3{0, 0, -distance};
    zone.ApplyDamage(damage, Vector3::forward(), from, nullptr, isPlayer, isExplosion);
  }
};

TEST_F(EnemyTest, OnlyAKillingAimedPlayerHitOnTheHeadFromCloserThan15UnitsIsAHeadshot) {
  struct Case {
    const char* what;
    float distance;
    bool explosion;
    bool onHead;
    bool headShot;
  };
  // 14.9 and 15.0 units bracket the limit and show that it is exclusive. The other two rows are
  // close enough and differ in one other condition each.
  const Case cases[] = {
      {"head, 14.9 units", 14.9f, false, true, true},
      {"head, 15 units", 15.0f, false, true, false},
      {"head, grenade blast", 3.0f, true, true, false},
      {"body zone (no headshot sound)", 3.0f, false, false, false},
  };
  StartCombat({0, 10, 5, 1});
  std::vector<CharacterDamage*> enemies = LiveEnemies();
  // Each case kills an enemy of its own, because a headshot counts once per life; with fewer
  // enemies than cases the index below would run past the end.
  ASSERT_GE(enemies.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The tally runs on through all cases, so only its change belongs to this one.
    const int before = tally.headShots;
    LocationDamage& zone = c.onHead ? HeadZone(*enemies[i]) : BodyZone(*enemies[i]);
    HitFrom(zone, 1000.0f, c.distance, true, c.explosion);
    EXPECT_TRUE(enemies[i]->dead) << c.what;
    EXPECT_EQ(tally.headShots - before, c.headShot ? 1 : 0) << c.what;
    EXPECT_EQ(zone.headShotState, c.headShot) << c.what;
  }
  EXPECT_EQ(mission->totalHeadShots, 1) << "the mission manager counts what the zones report";
}

TEST_F(EnemyTest, AHeadshotIsTheKillingHitAndComesOncePerLife) {
  StartCombat({0, 10, 5, 1});
  CharacterDamage& enemy = *LiveEnemies().front();
  LocationDamage& head = HeadZone(enemy);
  // 10 damage doubled takes 20 from 100 hit points and leaves 80, so the next hit of 100, doubled
  // to 200, is the killing one.
  HitFrom(head, 10.0f, 5.0f);
  EXPECT_FLOAT_EQ(enemy.hitPoints, 80.0f) << "the head doubles the player's damage";
  EXPECT_EQ(tally.headShots, 0) << "a hit that does not kill is no headshot";
  HitFrom(head, 100.0f, 5.0f);
  EXPECT_EQ(tally.headShots, 1);
  HitFrom(head, 100.0f, 5.0f);
  EXPECT_EQ(tally.headShots, 1) << "a corpse's head gives no second headshot";

  // The same character handed out again: a new life, a new headshot.
  enemy.gameObject().SetActive(false);
  // Enabling the character again starts a new life: the zone's headshot mark is cleared and the
  // character can be killed once more.
  enemy.gameObject().SetActive(true);
  EXPECT_FALSE(head.headShotState);
  HitFrom(head, 1000.0f, 5.0f);
  EXPECT_EQ(tally.headShots, 2);

  // A corpse killed by a body shot is no headshot when its head is hit afterwards.
  CharacterDamage& other = *LiveEnemies().front();
  Kill(other);
  HitFrom(HeadZone(other), 1000.0f, 5.0f);
  EXPECT_EQ(tally.headShots, 2);
}

TEST_F(EnemyTest, OnlyThePlayersDamageIsScaledPerZone) {
  StartCombat({0, 10, 5, 1});
  std::vector<CharacterDamage*> enemies = LiveEnemies();
  LocationDamage& body = BodyZone(*enemies[0]);
  // The body zone is given a factor of 2, so the same 10 damage takes 20 from the player's shot
  // (100 to 80) and a plain 10 from another's (80 to 70).
  body.damageMultiplier = 2.0f;
  HitFrom(body, 10.0f, 30.0f, true);
  EXPECT_FLOAT_EQ(enemies[0]->hitPoints, 80.0f);
  HitFrom(body, 10.0f, 30.0f, false);
  EXPECT_FLOAT_EQ(enemies[0]->hitPoints, 70.0f);

  // An enemy's shot at another enemy's head from close by: plain damage, and never a headshot.
  HitFrom(HeadZone(*enemies[1]), 1000.0f, 2.0f, false);
  EXPECT_TRUE(enemies[1]->dead);
  // 100 minus 1000 gives -900: hit points are not held at zero, so the exact value shows that the
  // head's doubling was left out, which would have given -1900.
  EXPECT_FLOAT_EQ(enemies[1]->hitPoints, -900.0f);
  EXPECT_EQ(tally.headShots, 0);
}

TEST_F(EnemyTest, AZoneWithoutItsControllerLogsAndIgnoresTheHit) {
  StartCombat({0, 10, 5, 1});
  CharacterDamage& enemy = *LiveEnemies().front();
  LocationDamage& body = BodyZone(enemy);
  // Without this link the zone cannot pass damage on, so even a hit of 1000 leaves the character
  // alive.
  body.AIComponent = nullptr;
  HitFrom(body, 1000.0f, 3.0f);
  EXPECT_FALSE(enemy.dead);
  EXPECT_TRUE(log().Contains("has no reference to its character controller"));
}

TEST_F(EnemyTest, AnEnemysDeathIsReportedOncePerLifeAndItsGunSpinsFromTheNextDropOn) {
  StartCombat({0, 10, 5, 1});
  CharacterDamage& enemy = *LiveEnemies().front();
  // This is the shared template, not a dropped copy. The death switches the spin on here, so guns
  // spawned from it afterwards start out spinning.
  GameObject& gunTemplate = *enemy.gunItem;
  EXPECT_FALSE(gunTemplate.GetComponent<ItemSpin>()->enabled());
  Kill(enemy);
  EXPECT_EQ(tally.deaths, 1);
  EXPECT_EQ(gunPool->SpawnedCount(gunTemplate), 1) << "the gun is dropped";
  const ItemSpin& spin = *gunTemplate.GetComponent<ItemSpin>();
  EXPECT_TRUE(spin.enabled());
  EXPECT_TRUE(spin.useWorldSpace);

  // Reused by the pool, the character keeps its one death listener.
  enemy.gameObject().SetActive(false);
  enemy.gameObject().SetActive(true);
  Kill(enemy);
  // One report per death makes two. A listener added again on reuse would have reported the second
  // death twice and given 3.
  EXPECT_EQ(tally.deaths, 2);
}

TEST_F(EnemyTest, ACompanionsDeathIsNotReportedYetDropsItsGunAndRollsForDrops) {
  StartCombat({0, 10, 5, 1});
  // Guns may already be lying about, so the check compares counts instead of expecting a fixed
  // number.
  const int gunsBefore = gunPool->SpawnedCount(*gunItem5);
  // Forty lives at even odds make a run without one drop practically impossible.
  for (int life = 0; life < 40; ++life) {
    Transform* t = enemiesPool->Spawn(*companion, player->transform().position() + Vector3{3, -1, 0},
                                      Quaternion::identity());
    ASSERT_NE(t, nullptr);
    Kill(*t->gameObject().GetComponent<CharacterDamage>());
    // Hands the body back before the next round, so that forty lives do not need forty copies in
    // the pool.
    t->gameObject().GetComponent<CharacterDamage>()->ReturnBody();
  }
  EXPECT_EQ(tally.deaths, 0);
  EXPECT_EQ(mission->totalKills, 0);
  EXPECT_GT(gunPool->SpawnedCount(*gunItem5), gunsBefore);
  EXPECT_GT(DropsOut(), 0) << "companions' deaths roll for drops too";
}

TEST_F(EnemyTest, ALivingCharacterStopsCollidingWithACorpseAfterTheFirstContact) {
  StartCombat({0, 10, 5, 1});
  std::vector<CharacterDamage*> enemies = LiveEnemies();
  CharacterDamage& corpse = *enemies[0];
  CharacterDamage& living = *enemies[1];
  Kill(corpse);
  const Collider& corpseBody = *BodyZone(corpse).GetComponent<Collider>();
  const Collider& livingBody = *BodyZone(living).GetComponent<Collider>();
  // Dying alone does not switch the pair off; this shows that the contact below is what does it.
  EXPECT_FALSE(Physics::GetIgnoreCollision(corpseBody, livingBody));
  // Moving the living character onto the corpse forces the overlap, and the short run lets the
  // contact be handled.
  living.transform().SetPosition(corpse.transform().position());
  RunSeconds(0.1);
  EXPECT_TRUE(Physics::GetIgnoreCollision(corpseBody, livingBody));

  // Two living characters keep colliding.
  const Collider& third = *BodyZone(*enemies[2]).GetComponent<Collider>();
  // The same overlap between two living characters is the counter-check: the filter depends on one
  // of them being dead.
  enemies[2]->transform().SetPosition(living.transform().position());
  RunSeconds(0.1);
  EXPECT_FALSE(Physics::GetIgnoreCollision(third, livingBody));
}

TEST_F(EnemyTest, TheLookStartsFromTheLevelAndMovesOnWithEveryWave) {
  // The component gets raw pointers, which stay valid while the vector grows because each texture
  // has its own allocation.
  std::vector<std::unique_ptr<Texture>> textures;
  Material material("EnemyBody");
  for (int i = 0; i < 4; ++i) textures.push_back(std::make_unique<Texture>("Skin" + std::to_string(i)));
  StartCombat({5, 13, 4, 2}, false);
  GameObject& looksObject = GameObject::Create("EnemyLooks");
  // Kept inactive until the material and looks are assigned, so the component does not start with
  // empty fields.
  looksObject.SetActive(false);
  ChangeEnemyMaterials& looks = looksObject.AddComponent<ChangeEnemyMaterials>();
  looks.enemyMaterial = &material;
  for (const auto& t : textures) looks.materialAlbedos.emplace_back(t.get());
  looksObject.SetActive(true);
  engine.Step(kFrame);
  EXPECT_TRUE(log().Contains("albedo index: 1"));

  // Looks in the order the waves show them. The level starts at index 1, not 0, and each new wave
  // moves one on.
  const int expected[] = {1, 2, 3};
  for (int wave = 0; wave < 3; ++wave) {
    EXPECT_EQ(material.GetTexture("_MainTex"), textures[static_cast<std::size_t>(expected[wave])].get())
        << "wave " << wave;
    EXPECT_EQ(material.GetTexture("_EmissionMap"), material.GetTexture("_MainTex"));
    KillAll();
    // Gives the next wave time to begin, since the look changes with the wave and not with the
    // kills.
    RunSeconds(3.1);
  }
  // Called by hand because the waves have run out: with four looks, index 3 is followed by 0.
  spawner->ChangeTextureOfBodyMaterial();
  EXPECT_EQ(looks.currentAlbedoIndex, 0) << "after the last look, the first again";
  EXPECT_EQ(material.GetTexture("_MainTex"), textures[0].get());
  // Moves off the first look on purpose; otherwise the reset on leaving the scene would not be
  // visible.
  spawner->ChangeTextureOfBodyMaterial();
  EXPECT_EQ(material.GetTexture("_MainTex"), textures[1].get());

  // Leaving the scene puts the first look back on the shared material.
  SceneManager::LoadScene("MainMenu");
  engine.Step(kFrame);
  EXPECT_EQ(material.GetTexture("_MainTex"), textures[0].get());
  EXPECT_EQ(material.GetTexture("_EmissionMap"), textures[0].get());
}

}  // namespace
}  // namespace fieldops::testing
