/*
 * Turns the loaded content data into the objects the scenes use, and registers those scenes with
 * the engine. RegisterGame loads the data, builds one GameContent, installs the services the
 * options ask for, adds the scenes and loads the first. The constructor makes section assets, then
 * templates, then the data assets that point into both, so its order is fixed. Sprites, clips and
 * textures are made once per name, owned by GameContent and shared by reference.
 */
#include "content/game_content.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "content/captions.h"
#include "content/content_source.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "engine/objects/scene_manager.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "kits/ads/local_ad_service.h"
#include "kits/analytics/json_lines_analytics.h"
#include "kits/notifications/notification_log.h"
#include "kits/rewards/reward_clock.h"

namespace fieldops {

GameContent::GameContent(ContentData data, std::shared_ptr<RewardClock> rewardClock)
    : data_(std::move(data)), rewardClock_(std::move(rewardClock)) {
  MakeSectionAssets();
  MakeTemplates();
  // Captions go into these templates once, so copies made from them later start with the labels in
  // place.
  for (GameObject* t : {sectionCard_.get(), levelButton_.get(), weaponItem_.get(), pickupNotice_.get()}) {
    if (t != nullptr) ApplyCaptions(data_.labels, *t);
  }
  MakeDataAssets();
}

GameContent::~GameContent() = default;

// A sprite is made at the first request for its name, so an unknown name gives a new sprite and
// not an error. The map holds pointers, so a reference handed out stays valid as more names are
// added.
Sprite& GameContent::SpriteNamed(std::string_view name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) it = sprites_.emplace(std::string(name), std::make_unique<Sprite>(name)).first;
  return *it->second;
}

AudioClip& GameContent::ClipNamed(std::string_view name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    // Every clip the content names is in the clip table (the loader checks); a length of one
    // second stands in for one that is not, so a scene never lacks its source.
    it = clips_.emplace(std::string(name), std::make_unique<AudioClip>(name, 1.0f)).first;
  }
  return *it->second;
}

// Unlike ClipNamed this adds nothing: a name that is neither in the clip table nor was requested
// through ClipNamed before gives null.
AudioClip* GameContent::FindClip(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

Texture& GameContent::TextureNamed(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), std::make_unique<Texture>(name, 1024, 1024)).first;
  return *it->second;
}

GameObject* GameContent::gunItem(int slot) const {
  const auto it = gunItems_.find(slot);
  return it == gunItems_.end() ? nullptr : it->second.get();
}

// With three sections, a stored number of 3 or -1 gives 0, as does having no manager or no chosen
// level. An empty section list also gives 0, so the result is a valid index only when a section
// exists.
int GameContent::chosenSection() const {
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  const int sections = static_cast<int>(data_.sections.sections.size());
  if (game == nullptr || !game->levelDetails) return 0;
  const int s = game->levelDetails->sectionNum;
  return s >= 0 && s < sections ? s : 0;
}

// A negative number becomes 0, but no upper limit is applied: a large levelNum comes back
// unchanged.
int GameContent::chosenLevel() const {
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  if (game == nullptr || !game->levelDetails) return 0;
  return std::max(0, game->levelDetails->levelNum);
}

// The chosen level's own target wins, even when it is 0; the table's first entry serves when no
// level was chosen. levelData_ is set by MakeDataAssets, so this must not be called before that
// has run.
int GameContent::chosenKillTarget() const {
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  if (game != nullptr && game->levelDetails) return std::max(0, game->levelDetails->totalEnemiesToKill);
  const auto& table = levelData_->enemiesToKillCount;
  return table.empty() ? 0 : table.front();
}

void GameContent::MakeSectionAssets() {
  for (const ClipData& clip : data_.sounds.clips) {
    clips_.emplace(clip.name, std::make_unique<AudioClip>(clip.name, clip.length));
  }
  for (std::size_t s = 0; s < data_.sections.sections.size(); ++s) {
    const SectionData& section = data_.sections.sections[s];
    auto nav = std::make_unique<NavMeshData>("NavMesh " + section.name);
    const float y = section.floorHeight;
    for (const FloorRect& r : section.floor) {
      // The corners go round the rectangle: for x from 0 to 10 and z from 0 to 5 they are (0,0),
      // (0,5), (10,5), (10,0). Swapping two neighbours would make the edges cross.
      nav->AddQuad({r.x0, y, r.z0}, {r.x0, y, r.z1}, {r.x1, y, r.z1}, {r.x1, y, r.z0});
    }
    // Each section adds one nav mesh and one sky, so index s in both lists is section s;
    // MakeDataAssets relies on that.
    navMeshData_.push_back(std::move(nav));
    auto sky = std::make_unique<Material>("Sky " + section.name);
    sky->SetMainTexture(&TextureNamed(section.sky));
    skies_.push_back(std::move(sky));
  }
  enemyMaterial_ = std::make_unique<Material>("EnemyBody");
  enemyMaterial_->SetMainTexture(&TextureNamed(data_.enemies.looks.front()));
}

void GameContent::MakeDataAssets() {
  const GameData& game = data_.game;

  globalData_ = std::make_unique<GlobalGameDataAsset>();
  GlobalGameDataAsset& profile = *globalData_;
  profile.unlockAllWeaponsByDefault = game.unlockAllWeaponsByDefault;
  profile.unlockAllLevelsByDefault = game.unlockAllLevelsByDefault;
  profile.totalLevelsPerSection = data_.levels.totalLevelsPerSection;
  profile.coins = game.coins;
  profile.grenades = game.grenades;
  profile.unlockMapCard = &SpriteNamed(data_.sections.openMapCard);
  profile.lockedMapCard = &SpriteNamed(data_.sections.lockedMapCard);
  for (std::size_t s = 0; s < data_.sections.sections.size(); ++s) {
    const SectionData& section = data_.sections.sections[s];
    SceneSettings settings;
    settings.navMeshData = navMeshData_[s].get();
    settings.skyBox = skies_[s].get();
    profile.sceneSettings.push_back(settings);
    profile.sectionSprites.emplace_back(&SpriteNamed(section.picture));
    profile.sectionLockedSprites.emplace_back(&SpriteNamed(section.lockedPicture));
  }
  profile.sectoinItem = sectionCard_;
  profile.levelItem = levelButton_;
  for (const Ref<GameObject>& drop : drops_) profile.Pickups.push_back(drop);
  profile.equippedWeapon = data_.weapons.catalogue.front().record;

  levelData_ = std::make_unique<LevelDataAsset>();
  LevelDataAsset& levels = *levelData_;
  levels.enemiesToKillCount = data_.levels.killTargets;
  for (std::size_t s = 0; s < data_.sections.sections.size(); ++s) {
    const SectionData& section = data_.sections.sections[s];
    auto record = std::make_shared<LevelDetails>();
    record->sectionName = section.name;
    record->levelID = static_cast<std::int32_t>(s);
    record->sectionNum = static_cast<std::int32_t>(s);
    record->levelTime = section.levelTime;
    record->totalLevelsInSection = section.totalLevelsInSection;
    // Section 0 is open from the start; the others open as the one before is played.
    record->totalUnlockedLevels = s == 0 ? 1 : 0;
    // Sections 0, 1, 2 and 3 require levels 1, 5, 10 and 15: five per section, except that the
    // first requires 1 and not 0.
    record->xpLevelRequired = s == 0 ? 1 : static_cast<std::int32_t>(5 * s);
    levels.levels.push_back(record);
    levels.UpdateLevelData(static_cast<int>(s), 0);
  }

  weaponData_ = std::make_unique<WeaponDataAsset>();
  for (const CatalogueWeaponData& w : data_.weapons.catalogue) {
    // Each entry is a new Weapon copied from the catalogue record, and sprite i belongs to weapon
    // i.
    weaponData_->weapons.push_back(std::make_shared<Weapon>(w.record));
    weaponData_->weaponSprites.emplace_back(&SpriteNamed(w.picture));
  }
}

namespace {

// A rewarded video covers the whole screen while it plays, above every scene's canvases and
// across scene loads, as the platform's player would.
void BuildVideoCover(LocalAdService& ads) {
  Canvas& canvas = ui::MakeCanvas("RewardedVideo", nullptr, 1000);
  // The canvas is the root, so keeping it across loads also keeps the cover and the text below it.
  Object::DontDestroyOnLoad(&canvas.gameObject());
  GameObject& cover = ui::Node("VideoPlaying", &canvas.transform(), false);
  ui::Backdrop(cover).GetComponent<Image>()->SetColor(Color{0.0f, 0.0f, 0.0f, 0.92f});
  ui::Stretch(ui::MakeText("VideoPlayingText", cover, "A video plays").gameObject());
  ads.videoCover = &cover;
}

}  // namespace

GameContent& RegisterGame(Engine& engine, const ContentOptions& options) {
  if (SceneManager::sceneCountInBuildSettings() != 0) {
    throw std::logic_error("RegisterGame needs an Engine without scenes");
  }
  // Loading comes before any service or scene is set up, so a ContentError leaves the engine
  // without scenes. An empty dataDir selects the built-in content.
  ContentData data = LoadContent(ContentSource::Folder(options.dataDir));
  std::shared_ptr<RewardClock> clock = options.rewardClock;
  // A clock passed in wins over the simulated one; with neither, GameContent receives null.
  if (!clock && options.simulatedRewardClock) clock = std::make_shared<SimulatedRewardClock>();
  auto content = std::make_shared<GameContent>(std::move(data), std::move(clock));

  if (options.adsPresent) BuildVideoCover(LocalAdService::Install());
  if (options.installAnalytics) JsonLinesAnalytics::Install();
  if (options.installNotifications) NotificationLog::Install();

  // Each scene function holds a share of the content, which keeps it, and the reference returned
  // below, alive as long as the functions exist. Captions follow the build because they are
  // applied to objects already loaded.
  engine.AddScene(scenes::kConsent, [content] {
    BuildConsentScene(*content);
    ApplyCaptionsToLoadedObjects(content->data().labels);
  });
  engine.AddScene(scenes::kSplash, [content] {
    BuildSplashScene(*content);
    ApplyCaptionsToLoadedObjects(content->data().labels);
  });
  engine.AddScene(GlobalStringsContainer::MAINMENU, [content] {
    BuildMainMenuScene(*content);
    ApplyCaptionsToLoadedObjects(content->data().labels);
  });
  engine.AddScene(GlobalStringsContainer::LOADINGSCENENAME, [content] {
    BuildLoadingScene(*content);
    ApplyCaptionsToLoadedObjects(content->data().labels);
  });
  engine.AddScene(GlobalStringsContainer::GAMEPLAY, [content] {
    BuildGameplayScene(*content);
    ApplyCaptionsToLoadedObjects(content->data().labels);
  });
  // Index 0 is the consent scene because it was added first; adding another before it would change
  // where the game starts.
  SceneManager::LoadScene(0);
  return *content;
}

}  // namespace fieldops
