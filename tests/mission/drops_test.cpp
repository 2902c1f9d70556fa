// Drops and pickups in a running mission: the drop roll's odds, what walking into each drop
// gives and shows, the drop's lifetime across reuse by the pool, dropped guns going into the
// hand and the inventory, and the notices going back to their pool by themselves.

#include <gtest/gtest.h>

#include "core/global_strings_container.h"
#include "engine/appearance/animation_clip.h"
#include "engine/appearance/animator.h"
#include "engine/appearance/animator_controller.h"
#include "kits/shooter/health_pickup.h"
#include "mission/pickup_animator_event.h"
#include "mission/enemy_death_drop.h"
#include "mission/combat_world.h"

namespace fieldops::testing {
namespace {

// Plays out pickups inside a running fight that SetUp starts afresh for each test. A test places a
// drop, a gun or a kit, steps time so that contacts and timers can act, and then reads the results
// from the profile, the weapon in hand, the tally, the notice widgets and the pools. Pools hand
// the same objects out again, so several tests repeat a use to show that nothing from the former
// life carries over. Drops meant to stay uncollected are placed well away from the player.
class DropsTest : public ::testing::Test, public CombatWorld {
 protected:
  void SetUp() override { StartCombat({0, 10, 5, 1}); }

  Vector3 AtPlayer() const { return player->transform().position(); }
  /// Puts a drop of `dropTemplate` on the player and lets the contact happen.
  Transform* DropOnPlayer(const GameObject& dropTemplate) {
    // Spawning at the player's own position makes the colliders overlap, and the short run gives
    // the contact time to be reported. The drop may be back in its pool on return, so callers ask
    // IsSpawned before treating it as live.
    Transform* t = pickupsPool->Spawn(dropTemplate, AtPlayer(), Quaternion::identity());
    RunSeconds(0.05);
    return t;
  }
  /// The text of the notice shown last (the last spawned notice under the notice parent).
  std::string LastNotice() const {
    // Each pass overwrites the text, so the last item in search order wins; with no notice found
    // the result is an empty string.
    std::string text;
    for (PickUpUIItem* item : noticeParent->gameObject().GetComponentsInChildren<PickUpUIItem>()) {
      text = item->pickupText->text();
    }
    return text;
  }
};

TEST_F(DropsTest, HalfOfTheDeathsLeaveADropAndEachKindInProportionToItsTemplates) {
  GameObject& body = GameObject::Create("Body");
  // With 4000 rolls at one half, the share of drops has a standard deviation of about 0.008, so
  // the 0.03 tolerance is nearly four deviations wide. The ammo share rests on about 2000 drops,
  // deviation about 0.011, hence its wider 0.04.
  constexpr int kDeaths = 4000;
  int drops = 0;
  int ammo = 0;
  for (int i = 0; i < kDeaths; ++i) {
    Transform* t = EnemyDeathDrop::Roll(body.transform());
    if (t == nullptr) continue;
    ++drops;
    if (t->gameObject().GetComponent<EnemyPickup>()->pickupType == EnemyDeathPickupType::AMMO) ++ammo;
  }
  EXPECT_NEAR(static_cast<double>(drops) / kDeaths, 0.5, 0.03);
  EXPECT_NEAR(static_cast<double>(ammo) / drops, 0.5, 0.04) << "two of the four templates";

  // A real death leaves a drop too.
  pickupsPool->DespawnAll();
  int real = 0;
  // The loop ends at the first drop, so the count cannot pass 1. At even odds, twenty deaths
  // without a drop come up about once in a million runs.
  for (int i = 0; i < 20 && real == 0; ++i) {
    Transform* t = enemiesPool->Spawn(*soldier5, AtPlayer() + Vector3{20, -1, 20}, Quaternion::identity());
    // Counted after the spawn and just before the kill, so that a rise can only be put down to
    // this death.
    const int before = DropsOut();
    Kill(*t->gameObject().GetComponent<CharacterDamage>());
    if (DropsOut() > before) ++real;
  }
  EXPECT_EQ(real, 1);
}

TEST_F(DropsTest, WalkingIntoADropGivesItsKindAndShowsTheNotice) {
  struct Case {
    // The ammo notice names the rounds added: a magazine of 30 with 12 left gains 18, while one
    // that already holds 30 gets the full message instead.
    EnemyDeathPickupType kind;
    int bulletsLeft;
    const char* notice;
  };
  const Case cases[] = {
      {EnemyDeathPickupType::COINS, 30, "COINS+10"},
      {EnemyDeathPickupType::HEALTH, 30, "HEALTH+50"},
      {EnemyDeathPickupType::AMMO, 12, "AMMO+18"},
      {EnemyDeathPickupType::AMMO, 30, "AMMOFULL!"},
  };
  WeaponBehavior& rifle = *guns[3];
  ASSERT_EQ(switcher->currentWeapon, 3);
  for (const Case& c : cases) {
    // Coins carry over from one case to the next, so each case compares against its own starting
    // amount.
    const int coins = profile->coins;
    rifle.bulletsPerMag = 30;
    rifle.bulletsLeft = c.bulletsLeft;
    // The reserve is noted because an ammo drop fills the magazine without drawing on it.
    const int reserve = rifle.ammo;
    // Silences the sound of the previous case, which could otherwise satisfy the check below.
    audio->Stop("PickupSounds");
    GameObject* dropTemplate = nullptr;
    // There is no break, so the last template of the wanted kind is used. A kind without a
    // template would leave the pointer null, and it is dereferenced below.
    for (GameObject* t : dropTemplates) {
      if (t->GetComponent<EnemyPickup>()->pickupType == c.kind) dropTemplate = t;
    }
    Transform* drop = DropOnPlayer(*dropTemplate);
    EXPECT_FALSE(pickupsPool->IsSpawned(*drop)) << c.notice << ": collected drops go back";
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_TRUE(audio->isThisSoundPlaying("PickupSounds")) << c.notice;
    EXPECT_EQ(profile->coins - coins, c.kind == EnemyDeathPickupType::COINS ? 10 : 0) << c.notice;
    if (c.kind == EnemyDeathPickupType::AMMO) {
      EXPECT_EQ(rifle.bulletsLeft, 30) << c.notice;
      EXPECT_EQ(rifle.ammo, reserve) << c.notice;
    }
    RunSeconds(2.0);  // the notice goes away
  }
  EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints) << "a heal at full health stays full";
}

TEST_F(DropsTest, AnUncollectedDropVanishesSixSecondsAfterEachUse) {
  GameObject& solo = GameObject::CreateTemplate("SoloDrop");
  EnemyPickup& drop = solo.AddComponent<EnemyPickup>();
  drop.pickupType = EnemyDeathPickupType::COINS;
  // The template serves as its own visible part, so the whole object is what gets picked up.
  drop.pickup = &solo;
  drop.particles = &GameObject::Create("Particles", &solo.transform());
  // A single copy forces each later spawn to reuse the same object, which is what exposes a timer
  // left over from an earlier life.
  pickupsPool->AddPrefab(solo, 1, SpawnPool::WhenFull::RecycleOldest);
  const Vector3 far = AtPlayer() + Vector3{40, 0, 0};

  Transform* first = pickupsPool->Spawn(solo, far, Quaternion::identity());
  // 5.9 s and then 0.2 s more bracket the six-second lifetime from both sides.
  RunSeconds(5.9);
  EXPECT_TRUE(pickupsPool->IsSpawned(*first));
  RunSeconds(0.2);
  EXPECT_FALSE(pickupsPool->IsSpawned(*first));

  // Handed out again while an earlier removal is pending: the old timer does not cut the new life.
  Transform* again = pickupsPool->Spawn(solo, far, Quaternion::identity());
  RunSeconds(4.0);
  // Collected by a direct call, since the player is 40 units away. The first timer of this copy
  // still has about 2 s to run when the copy is spawned again.
  again->gameObject().GetComponent<EnemyPickup>()->PickupObject();
  Transform* third = pickupsPool->Spawn(solo, far, Quaternion::identity());
  ASSERT_EQ(third, again) << "the pool has one copy";
  EXPECT_EQ(third->position(), far) << "a reused drop appears where it is placed";
  // Now 6.5 s after the second spawn, so a timer surviving from that life would already have
  // removed the drop.
  RunSeconds(2.5);
  EXPECT_TRUE(pickupsPool->IsSpawned(*third)) << "2.5 s into its new life";
  // 2.5 s and 3.6 s make 6.1 s, just past the third life's own limit.
  RunSeconds(3.6);
  EXPECT_FALSE(pickupsPool->IsSpawned(*third));
}

TEST_F(DropsTest, TheAppearanceLeavesTheBurstInPlaceUntilTheDropIsRemoved) {
  AnimationClip clip("Appear", 0.5f);
  AnimationEvent burst;
  burst.time = 0.3f;
  // The event finds its receiver by method name, so this string has to match the method exactly.
  burst.functionName = "UpdateAnimationEvent";
  clip.AddEvent(burst);
  AnimatorController controller;
  controller.AddState("Appear", &clip);

  GameObject& animated = GameObject::CreateTemplate("AnimatedDrop");
  Animator& anim = animated.AddComponent<Animator>();
  anim.SetRuntimeAnimatorController(&controller);
  GameObject& visible = GameObject::Create("Visible", &animated.transform());
  GameObject& particles = GameObject::Create("Particles", &visible.transform());
  PickupAnimatorEvent& appearance = animated.AddComponent<PickupAnimatorEvent>();
  appearance.particles = &particles;
  appearance.anim = &anim;
  EnemyPickup& drop = animated.AddComponent<EnemyPickup>();
  drop.pickup = &visible;
  drop.particles = &particles;
  pickupsPool->AddPrefab(animated, 1, SpawnPool::WhenFull::RecycleOldest);

  const Vector3 at = AtPlayer() + Vector3{40, 0, 0};
  // The pool holds one copy, so the second round starts from whatever the first left behind and
  // fails if the burst was not put back and hidden.
  for (int use = 0; use < 2; ++use) {
    Transform* t = pickupsPool->Spawn(animated, at, Quaternion::identity());
    Animator& a = *t->gameObject().GetComponent<Animator>();
    // Taken while the burst is still a child: once detached, this path no longer finds it, but the
    // reference stays usable.
    Transform& burstPart = *t->Find("Visible/Particles");
    EXPECT_FALSE(burstPart.gameObject().activeSelf()) << "use " << use;
    EXPECT_EQ(a.GetInteger(GlobalStringsContainer::pickupAnimationIndex), 0);
    // 0.4 s lies after the event at 0.3 s and before the clip ends at 0.5 s.
    RunSeconds(0.4);
    EXPECT_EQ(a.GetInteger(GlobalStringsContainer::pickupAnimationIndex), 1);
    EXPECT_TRUE(burstPart.gameObject().activeInHierarchy());
    EXPECT_EQ(burstPart.parent(), nullptr) << "detached, so the burst stays where it began";
    EXPECT_EQ(burstPart.position(), at);

    t->gameObject().GetComponent<EnemyPickup>()->PickupObject();
    EXPECT_FALSE(pickupsPool->IsSpawned(*t));
    ASSERT_NE(t->Find("Visible/Particles"), nullptr) << "back under the visible part";
    EXPECT_EQ(burstPart.localPosition(), Vector3::zero());
  }
}

TEST_F(DropsTest, APickedUpGunGoesIntoTheHandAndShowsInTheInventory) {
  const auto entryShown = [this](int slot) {
    // A slot with no entry also gives false, so the check after the pickup proves both that the
    // entry exists and that it is shown.
    for (const Ref<WeaponItem>& e : inventory->weapons) {
      if (e->weaponIndex == slot) return e->gameObject().activeSelf();
    }
    return false;
  };
  EXPECT_FALSE(entryShown(6)) << "slot 6 is locked in the catalogue";
  Transform* gun = gunPool->SpawnGun(*gunItem6, AtPlayer(), Quaternion::identity());
  RunSeconds(0.05);
  EXPECT_FALSE(gunPool->IsSpawned(*gun));
  EXPECT_EQ(switcher->currentWeapon, 6);
  EXPECT_EQ(secondaryImage->sprite(), SpriteOf(3)) << "slot 3 traded places with the picked gun";
  EXPECT_EQ(primaryImage->sprite(), SpriteOf(6));
  EXPECT_EQ(selection->secondaryWeaponIndex, 6);
  EXPECT_EQ(tally.weaponsPicked, 1);
  EXPECT_EQ(tally.lastWeaponPicked, 6);
  EXPECT_TRUE(entryShown(6));
}

TEST_F(DropsTest, AColliderCarryingADropAndAGunTriggersBoth) {
  GameObject& both = GameObject::CreateTemplate("CoinsAndGun");
  both.AddComponent<SphereCollider>(0.6f).SetIsTrigger(true);
  EnemyPickup& drop = both.AddComponent<EnemyPickup>();
  drop.pickupType = EnemyDeathPickupType::COINS;
  drop.pickup = &both;
  both.AddComponent<DroppedGun>().weaponNumber = 7;
  pickupsPool->AddPrefab(both, 1);
  const int coins = profile->coins;
  DropOnPlayer(both);
  EXPECT_EQ(profile->coins, coins + 10);
  EXPECT_EQ(tally.lastWeaponPicked, 7);
  EXPECT_EQ(tally.weaponsPicked, 1) << "the player's two colliders pick it up once";
  EXPECT_EQ(switcher->currentWeapon, 7);
}

TEST_F(DropsTest, TheKitsHealthPickupHealsThePlayer) {
  GameObject& kit = GameObject::Create("Medkit");
  // The kit starts out of reach and is moved onto the player after a few frames, so the contact
  // begins during play.
  kit.transform().SetPosition(AtPlayer() + Vector3{10, 0, 0});
  kit.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
  HealthPickup& pickup = kit.AddComponent<HealthPickup>();
  player->hitPoints = 50.0f;
  RunSeconds(0.05);
  kit.transform().SetPosition(AtPlayer());
  RunSeconds(0.05);
  EXPECT_EQ(pickup.timesUsed, 1);
  // The kit adds 25 to the 50 set above, which leaves the result below full health, where a cap
  // could hide the amount.
  EXPECT_FLOAT_EQ(player->hitPoints, 75.0f);
}

TEST_F(DropsTest, NoticesGoBackToTheirPoolSoManyPickupsNeverEmptyIt) {
  ASSERT_EQ(pickupsPool->Capacity(*noticeTemplate), 4);
  // Pickups come about 1.05 s apart and a notice is gone after about two seconds, so no more than
  // two overlap. Notices that stayed out would use up the four copies by the fifth pickup.
  for (int i = 0; i < 12; ++i) {
    DropOnPlayer(*dropTemplates[0]);
    EXPECT_EQ(LastNotice(), "COINS+10") << "pickup " << i;
    RunSeconds(1.0);
    EXPECT_LE(pickupsPool->SpawnedCount(*noticeTemplate), 2);
  }
  RunSeconds(2.0);
  EXPECT_EQ(pickupsPool->SpawnedCount(*noticeTemplate), 0);
  EXPECT_EQ(pickupsPool->Capacity(*noticeTemplate), 4) << "nothing made during play";
}

}  // namespace
}  // namespace fieldops::testing
