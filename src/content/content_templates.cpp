// The templates the scenes copy: section cards and level buttons (the level selection), drops,
// pickup notices, dropped guns and inventory entries (the mission), and the soldiers.

#include <string>

#include "content/game_content.h"
#include "content/ui_factory.h"
#include "core/global_strings_container.h"
#include "engine/appearance/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/widgets/rect_transform.h"
#include "engine/physics/sphere_collider.h"
#include "frontend/level_item.h"
#include "frontend/section_item.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/item_spin.h"
#include "mission/enemy.h"
#include "mission/enemy_pickup.h"
#include "mission/location_damage.h"
#include "mission/pick_up_ui_item.h"
#include "mission/pickup_animator_event.h"
#include "mission/weapon_item.h"
#include "services/play_button_click_sound.h"

namespace fieldops {

namespace {

constexpr const char* kEnemyTag = "Flesh";   // what the player's auto-fire shoots at
constexpr const char* kAllyTag = "Ally";     // companions: never a target of auto-fire
constexpr float kPickupRadius = 1.2f;
constexpr float kGunRadius = 0.9f;

/// One body part: a collider with the game's hit zone, scaling the player's damage.
LocationDamage& BodyPart(GameObject& soldier, CharacterAI& ai, std::string_view name, const char* tag,
                         float multiplier) {
  // The part is a child, so it moves with the soldier. The tag goes on it and not on the root, so
  // code that asks a struck collider for its tag finds it here.
  GameObject& part = GameObject::Create(name, &soldier.transform());
  part.SetTag(tag);
  LocationDamage& zone = part.AddComponent<LocationDamage>();
  zone.AIComponent = &ai;
  zone.damageMultiplier = multiplier;
  return zone;
}

}  // namespace

// Enemies and the companion share this builder; the flag decides followOnUse, the tag of the body
// parts and the map marker, and nothing else. The clip table and the dropped-gun templates must be
// filled before the call, because the soldier takes pointers out of both.
GameObject& GameContent::MakeSoldier(const SoldierData& d, bool companion) {
  GameObject& t = GameObject::CreateTemplate(d.name);
  NavMeshAgent& agent = t.AddComponent<NavMeshAgent>();
  agent.SetSpeed(d.ai.walkSpeed);
  CharacterAI& ai = t.AddComponent<CharacterAI>(d.ai);
  ai.followOnUse = companion;
  CharacterDamage& record = t.AddComponent<CharacterDamage>();
  record.hitPoints = record.maxHitPoints = d.hitPoints;
  record.bodyStayTime = d.bodyStayTime;
  record.poolName = "EnemiesPool";
  // gunItem gives null for a slot that has no dropped-gun template, so a soldier whose dropsWeapon
  // is not a holdable slot ends up with null here.
  record.gunItem = gunItem(d.dropsWeapon);
  record.ai = &ai;
  t.AddComponent<Enemy>();

  // Two parts, the body from the feet up and the head above it at the height of the player's
  // eye, so a level shot can find it. They do not overlap: a soldier's own parts never touch.
  const char* tag = companion ? kAllyTag : kEnemyTag;
  // The box is 1.48 high around a centre at 0.75, so it spans 0.01 to 1.49; the head sphere of
  // radius 0.17 at 1.7 spans 1.53 to 1.87. The gap is 0.04, so a change to one size or position
  // has to be checked against the other.
  LocationDamage& body = BodyPart(t, ai, "Body", tag, d.bodyMultiplier);
  body.gameObject().transform().SetLocalPosition({0.0f, 0.75f, 0.0f});
  body.gameObject().AddComponent<BoxCollider>(Vector3{0.6f, 1.48f, 0.4f});
  LocationDamage& head = BodyPart(t, ai, "Head", tag, d.headMultiplier);
  head.gameObject().transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
  head.gameObject().AddComponent<SphereCollider>(0.17f);
  head.headShot = &ClipNamed(data_.sounds.headShotClip);

  GameObject& gun = GameObject::Create("Gun", &t.transform());
  gun.transform().SetLocalPosition({0.3f, 1.2f, 0.4f});
  record.gunTransform = &gun.transform();

  MiniMapItem& marker = GameObject::Create("Marker", &t.transform()).AddComponent<MiniMapItem>();
  marker.kind = companion ? MiniMapItem::Companion : MiniMapItem::Enemy;
  // Enemies are shown on the map by the wave spawner when they come in; companions always.
  marker.shown = companion;
  return t;
}

// Runs after MakeSectionAssets: otherwise ClipNamed would add a one-second clip under the head
// shot's name, and the real length would not replace it later. Inside, the soldiers come after the
// guns because they look them up in gunItems_, and the drops come after the animator controller
// they share.
void GameContent::MakeTemplates() {
  // --- Level selection ---
  {
    GameObject& card = GameObject::CreateTemplate("SectionCard");
    card.AddComponent<RectTransform>().SetSizeDelta({340.0f, 420.0f});
    card.AddComponent<Button>();
    card.AddComponent<PlayButtonClickSound>();
    SectionItem& item = card.AddComponent<SectionItem>();
    item.mapCard = &card.AddComponent<Image>();
    // The name first: a card is read (and found by a front end) by its section's name.
    item.sectionNameText = &ui::At(ui::MakeText("SectionName", card), ui::Anchor::Top, {0.0f, -10.0f}, {320.0f, 70.0f});
    item.modeUnlockDescription =
        &ui::At(ui::MakeText("ModeUnlockDescription", card), ui::Anchor::Bottom, {0.0f, 10.0f}, {320.0f, 120.0f});
    // The picture and the locked picture have the same anchor, offset and size, so one lies
    // exactly over the other and swapping them moves nothing on the card.
    item.sectionImage = &ui::At(ui::MakeImage("SectionImage", card), ui::Anchor::Centre, {0.0f, 20.0f}, {300.0f, 180.0f});
    item.sectionLockedImage =
        &ui::At(ui::MakeImage("SectionLockedImage", card), ui::Anchor::Centre, {0.0f, 20.0f}, {300.0f, 180.0f});
    item.outlineImage = &ui::Node("Outline", card, false);
    ui::Stretch(*item.outlineImage);
    sectionCard_ = &card;
  }
  {
    GameObject& button = GameObject::CreateTemplate("LevelButton");
    button.AddComponent<RectTransform>().SetSizeDelta({150.0f, 150.0f});
    ui::PressArea(button);
    button.AddComponent<Button>();
    button.AddComponent<PlayButtonClickSound>();
    LevelItem& item = button.AddComponent<LevelItem>();
    item.sectionAndlevelNumberText = &ui::At(ui::MakeText("Label", button), ui::Anchor::Centre, {0.0f, 0.0f}, {130.0f, 80.0f});
    item.outlineImage = &ui::Node("Outline", button, false);
    ui::Stretch(*item.outlineImage);
    item.starImage = &ui::At(ui::MakeImage("Star", button), ui::Anchor::Top, {0.0f, -5.0f}, {50.0f, 50.0f}).gameObject();
    item.starImage->SetActive(false);
    levelButton_ = &button;
  }

  // --- Drops: a floating pickup whose burst stays where it appeared ---
  {
    auto appear = std::make_unique<AnimationClip>("PickupAppear", 0.6f);
    // The event comes at 0.5 in a clip of 0.6 seconds, so it has to stay below 0.6 to fall inside
    // the clip. Its name is the constant that PickupAnimatorEvent declares, which keeps both sides
    // on the same string.
    appear->AddEvent({0.5f, std::string(PickupAnimatorEvent::kEventName), 0, 0.0f, {}});
    auto idle = std::make_unique<AnimationClip>("PickupIdle", 1.0f, true);
    pickupAnimator_ = std::make_unique<AnimatorController>("PickupAnimator");
    AnimatorController& c = *pickupAnimator_;
    const int parameter = c.AddParameter("PickupAnimIndex", AnimatorControllerParameterType::Int);
    const int appearState = c.AddState("Appear", appear.get());
    const int idleState = c.AddState("Idle", idle.get());
    c.SetDefaultState(appearState);
    // PickupAnimIndex picks the state: 1 leads from Appear to Idle and 0 leads back. Another value
    // meets neither condition, so the state stays as it is.
    c.AddTransition(appearState, idleState).conditions.push_back({AnimatorConditionMode::Equals, parameter, 1.0f});
    c.AddTransition(idleState, appearState).conditions.push_back({AnimatorConditionMode::Equals, parameter, 0.0f});
    // The states were given plain pointers, so the clips move into animationClips_ to outlive this
    // block. Moving a unique_ptr leaves the clip at its address, but doing it before AddState
    // would have passed null.
    animationClips_.push_back(std::move(appear));
    animationClips_.push_back(std::move(idle));
  }
  // One template for each pickup in the data, in the same order. MakeDataAssets copies that order
  // into the profile, so position i is the same pickup in both.
  for (const DropData& d : data_.drops.pickups) {
    GameObject& drop = GameObject::CreateTemplate(d.name);
    drop.AddComponent<SphereCollider>(kPickupRadius).SetIsTrigger(true);
    GameObject& visual = GameObject::Create("Pickup", &drop.transform());
    Animator& animator = visual.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(pickupAnimator_.get());
    GameObject& particles = GameObject::Create("Particles", &visual.transform());
    particles.SetActive(false);
    EnemyPickup& pickup = drop.AddComponent<EnemyPickup>();
    pickup.pickupType = d.pickupType;
    pickup.pickup = &visual;
    pickup.particles = &particles;
    pickup.timeToDisable = d.timeToDisable;
    PickupAnimatorEvent& appearance = drop.AddComponent<PickupAnimatorEvent>();
    appearance.particles = &particles;
    // The animator sits on the child and this component on the root, so it is handed the pointer
    // instead of looking on its own object.
    appearance.anim = &animator;
    GameObject::Create("Marker", &drop.transform()).AddComponent<MiniMapItem>().kind = MiniMapItem::Pickup;
    drops_.emplace_back(&drop);
  }
  {
    GameObject& notice = GameObject::CreateTemplate("PickupNotice");
    notice.AddComponent<RectTransform>().SetSizeDelta({440.0f, 60.0f});
    PickUpUIItem& item = notice.AddComponent<PickUpUIItem>();
    item.pickupImage = &ui::At(ui::MakeImage("Icon", notice), ui::Anchor::Left, {0.0f, 0.0f}, {60.0f, 60.0f});
    item.pickupText = &ui::At(ui::MakeText("Text", notice), ui::Anchor::Right, {0.0f, 0.0f}, {370.0f, 60.0f});
    item.displayTime = data_.drops.noticeSeconds;
    pickupNotice_ = &notice;
  }

  // --- Dropped guns: one item per slot the player can carry ---
  for (int slot : HoldableSlots(data_.weapons)) {
    GameObject& gun = GameObject::CreateTemplate("Gun" + std::to_string(slot));
    gun.AddComponent<SphereCollider>(kGunRadius).SetIsTrigger(true);
    // The slot is both the number the gun carries and its key in gunItems_: slot 3 makes Gun3,
    // which gunItem(3) finds again.
    gun.AddComponent<DroppedGun>().weaponNumber = slot;
    // Switched on by the first death that drops it (the enemy's own step).
    gun.AddComponent<ItemSpin>().SetEnabled(false);
    GameObject::Create("Marker", &gun.transform()).AddComponent<MiniMapItem>().kind = MiniMapItem::Pickup;
    gunItems_[slot] = &gun;
  }

  // --- Inventory entries ---
  {
    GameObject& entry = GameObject::CreateTemplate("InventoryItem");
    entry.AddComponent<RectTransform>().SetSizeDelta({480.0f, 110.0f});
    ui::PressArea(entry);
    entry.AddComponent<Button>();
    entry.AddComponent<PlayButtonClickSound>();
    WeaponItem& item = entry.AddComponent<WeaponItem>();
    // The row is filled exactly: a margin of 20, the picture's 160, the name's 280 and a margin of
    // 20 make 480. Widening one part needs a wider entry, or the two overlap.
    item.weaponName = &ui::At(ui::MakeText("Name", entry), ui::Anchor::Right, {-20.0f, 0.0f}, {280.0f, 80.0f});
    item.weaponSprite = &ui::At(ui::MakeImage("Picture", entry), ui::Anchor::Left, {20.0f, 0.0f}, {160.0f, 90.0f});
    weaponItem_ = &entry;
  }

  // --- Soldiers ---
  for (const SoldierData& v : data_.enemies.variants) enemies_.emplace_back(&MakeSoldier(v, false));
  // Kept outside enemies_, whose positions match data_.enemies.variants one to one.
  companion_ = &MakeSoldier(data_.enemies.companion, true);
}

}  // namespace fieldops
