/*
 * Carries a mission from its first frame to its win or loss, driven by game events and by hooks
 * the shooter kit calls. InitGameplay settles which level record and scene settings apply, and the
 * later steps read those. Kills and headshots add to counters that UpdateGameOverTexts turns into
 * coins when the mission ends. The outcome_ field decides which end may still run: LevelComplete
 * refuses only after a failure, while LevelFailed needs a mission that is still running.
 */
#include "mission/counter_terrorist_game_manager.h"

#include "core/game_events.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "core/level_data_asset.h"
#include "engine/debug.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/storage/preference_store.h"
#include "engine/math/random.h"
#include "engine/appearance/render_settings.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/ads/ad_service.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/shooter_hooks.h"
#include "mission/level_section.h"
#include "mission/random_point_on_nav_mesh.h"
#include "mission/time_manager.h"
#include "services/audio_manager.h"
#include "services/tarn_analytics_manager.h"
#include "util/screen_objects.h"

namespace fieldops {

using screen::SetShown;
using screen::SetNumber;

namespace {

constexpr int kCoinsPerKill = 20;

// Without a live audio manager the sound is skipped, so a scene can run with none.
void PlaySound(std::string_view name) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->Play(name);
}

}  // namespace


// --- Life ---

void CounterTerroristGameManager::Awake() {
  // The first live manager keeps the slot; a second one waking beside it does not take over.
  if (!instance) instance = this;
  SetShown(gameplayUI.testingUI, gameSettings.enableTesting);
  FillShooterHooks();
}

void CounterTerroristGameManager::FillShooterHooks() {
  // The hooks read the live instances, so hooks left behind by an unloaded mission do nothing.
  ShooterHooks& hooks = ShooterHooks::Set();
  hooks.autoFireEnabled = [] {
    const GlobalGameManager* game = GlobalGameManager::instance.get();
    return game != nullptr && game->isAutoFiringEnabled;
  };
  // Read at each call, so a change made by UpdateSensitivity takes effect without filling the
  // hooks again. Without a mission the factor is a neutral 1.
  hooks.lookSensitivity = [] {
    const CounterTerroristGameManager* m = instance.get();
    return m == nullptr ? 1.0f : m->gameSettings.rotationSensitivity;
  };
  hooks.strafeFactor = [] {
    const CounterTerroristGameManager* m = instance.get();
    return m == nullptr ? 1.0f : m->gameSettings.strafeSpeed;
  };
  // This is how the player's death ends the mission; the other way to LevelFailed is
  // OnTimeUpEvent.
  hooks.playerDeathFinished = [] {
    if (CounterTerroristGameManager* m = instance.get()) m->LevelFailed();
  };
  hooks.playSound = [](std::string_view name) { PlaySound(name); };
}

void CounterTerroristGameManager::OnEnable() {
  // The kill is counted before anyone else hears of it: the wave spawner's handler then writes
  // the next wave's size over the count, whatever order the two objects were enabled in.
  GameEvents::OnEnemyDiedEvent.AddFirst(this, &CounterTerroristGameManager::UpdateEnemyDeathEvent);
  GameEvents::OnHeadShotEvent.Add(this, &CounterTerroristGameManager::UpdateHeadShot);
  GameEvents::OnAllWavesCompleteEvent.Add(this, &CounterTerroristGameManager::CompleteLevel);
  GameEvents::OnTimeUpEvent.Add(this, &CounterTerroristGameManager::LevelFailed);
  GameEvents::OnSensitivityChangedEvent.Add(this, &CounterTerroristGameManager::UpdateSensitivity);
  GameEvents::OnStrafeChangedEvent.Add(this, &CounterTerroristGameManager::UpdateStrafe);
  AdService::OnRewardedVideoCompletedEvent.Add(this,
                                               &CounterTerroristGameManager::OnRewardedVideoCompleted);
}

// Mirrors OnEnable: a handler added there needs its removal here, or it stays subscribed while the
// manager is disabled and is added a second time on the next enable.
void CounterTerroristGameManager::OnDisable() {
  GameEvents::OnEnemyDiedEvent.Remove(this, &CounterTerroristGameManager::UpdateEnemyDeathEvent);
  GameEvents::OnHeadShotEvent.Remove(this, &CounterTerroristGameManager::UpdateHeadShot);
  GameEvents::OnAllWavesCompleteEvent.Remove(this, &CounterTerroristGameManager::CompleteLevel);
  GameEvents::OnTimeUpEvent.Remove(this, &CounterTerroristGameManager::LevelFailed);
  GameEvents::OnSensitivityChangedEvent.Remove(this, &CounterTerroristGameManager::UpdateSensitivity);
  GameEvents::OnStrafeChangedEvent.Remove(this, &CounterTerroristGameManager::UpdateStrafe);
  AdService::OnRewardedVideoCompletedEvent.Remove(
      this, &CounterTerroristGameManager::OnRewardedVideoCompleted);
}

void CounterTerroristGameManager::Start() { InitGameplay(); }

// --- Mission start ---

void CounterTerroristGameManager::InitGameplay() {
  ads::LoadRewardedVideo();
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Stop(GlobalStringsContainer::MainMenuMusic);
    audio->Play(GlobalStringsContainer::GamePlayMusic);
  }
  // Scheduled under a name, like the completion step, so that it can be cancelled by that name.
  Invoke(kMissionStartCall, [this] { PlayMissionStartSound(); }, gameSettings.missionStartSoundDelay);

  // In testing mode the authored levelDetails and sceneSettings stay as they are. Otherwise both
  // are replaced before anything below reads them: the event name, the section lookup, the sky and
  // the figures on screen.
  if (!gameSettings.enableTesting) {
    if (GlobalGameManager* game = GlobalGameManager::instance.get(); game != nullptr && game->levelDetails) {
      // The pointer is shared, not the contents copied, so later writes to enemiesLeft land in the
      // game manager's record too.
      levelDetails = game->levelDetails;
    }
    const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
    const int section = levelDetails->sectionNum;
    // A section number outside the profile's list leaves the authored scene settings in use and
    // logs an error; the mission still starts.
    if (profile != nullptr && section >= 0 &&
        section < static_cast<int>(profile->sceneSettings.size())) {
      sceneSettings = profile->sceneSettings[static_cast<std::size_t>(section)];
    } else {
      Debug::LogError("CounterTerroristGameManager: no scene settings for section " +
                      std::to_string(section));
    }
  }

  TarnAnalyticsManager::reportGeneralEvent(MissionEventName("_ST"));

  if (GameObject* section = GetCurrentSection()) {
    section->SetActive(true);
    if (LevelSection* levelSection = section->GetComponent<LevelSection>()) {
      levelSection->SetNavMeshData(sceneSettings.navMeshData.get());
    }
  } else {
    Debug::LogError("CounterTerroristGameManager: no section object for section " +
                    std::to_string(levelDetails->sectionNum));
  }
  RenderSettings::SetSkybox(sceneSettings.skyBox.get());

  // The player is placed only after the section is active and has been given its navigation data,
  // because the start point comes from that section's own sampler. If there is no sampler or it
  // finds no point, the player stays at the authored position.
  if (LevelSection* levelSection = GetCurrentLevelSection()) {
    Vector3 start;
    if (RandomPointOnNavMesh* sampler = levelSection->randomPointOnNavMesh.get();
        sampler != nullptr && player && sampler->RandomPlayerPoint(start)) {
      // Raised one unit above the sampled point.
      player->transform().SetPosition(start + Vector3::up());
    }
  }

  if (const GlobalGameManager* game = GlobalGameManager::instance.get();
      game != nullptr && game->isAutoFiringEnabled) {
    SetShown(gameplayUI.autoFireCheck, true);
  }

  // The same text later shows the enemies left, once ShowEnemiesLeft runs; until then it holds the
  // level's total.
  SetNumber(gameplayUI.totalEnemiesText, levelDetails->totalEnemiesToKill);
  SetNumber(gameplayUI.remainingTimeText, levelDetails->levelTime);

  WireButtons();
}

void CounterTerroristGameManager::PlayMissionStartSound() {
  PlaySound(GlobalStringsContainer::MissionStartSound);
}

std::string CounterTerroristGameManager::MissionEventName(std::string_view suffix) const {
  std::string name = "S_";
  // The stored numbers count from 0 and the names from 1: sectionNum 1, levelNum 4 and "_FL" give
  // "S_2L5_FL".
  name += std::to_string(levelDetails->sectionNum + 1);
  name += 'L';
  name += std::to_string(levelDetails->levelNum + 1);
  name += suffix;
  return name;
}

GameObject* CounterTerroristGameManager::GetCurrentSection() const {
  const int section = levelDetails->sectionNum;
  // Checked before the cast, as a negative number would turn into a huge index. Callers must
  // handle null.
  if (section < 0 || section >= static_cast<int>(sectionsList.size())) return nullptr;
  return sectionsList[static_cast<std::size_t>(section)].get();
}

LevelSection* CounterTerroristGameManager::GetCurrentLevelSection() const {
  GameObject* section = GetCurrentSection();
  return section == nullptr ? nullptr : section->GetComponent<LevelSection>();
}

// --- During the mission ---

void CounterTerroristGameManager::UpdateEnemyDeathEvent(CharacterDamage& damageRecord) {
  if (Random::Range(0, 3) == 1) PlaySound(GlobalStringsContainer::EnemyDown);
  ++totalKills;
  if (MiniMapItem* marker = damageRecord.gameObject().GetComponentInChildren<MiniMapItem>(true)) {
    marker->HideItem();
  }
  // Stops at the target while totalKills goes on: with a target of 10, the eleventh kill leaves
  // this at 10 and totalKills at 11. The pay-out uses totalKills.
  if (diedEnemiesCount < levelDetails->totalEnemiesToKill) ++diedEnemiesCount;
  --levelDetails->enemiesLeft;
  ShowEnemiesLeft();
}

void CounterTerroristGameManager::UpdateHeadShot() {
  ++totalHeadShots;
  PlaySound(GlobalStringsContainer::HeadShotSound);
  // Hiding the banner again is the banner's own business.
  if (!screen::IsShowing(gameplayUI.headShotUI)) SetShown(gameplayUI.headShotUI, true);
}

void CounterTerroristGameManager::SetRemainingEnemies(int remainingEnemies) {
  levelDetails->enemiesLeft = remainingEnemies;
  ShowEnemiesLeft();
}

void CounterTerroristGameManager::ShowEnemiesLeft() {
  SetNumber(gameplayUI.totalEnemiesText, levelDetails->enemiesLeft);
}

void CounterTerroristGameManager::UpdateSensitivity(float newSensitivity) {
  gameSettings.rotationSensitivity = newSensitivity;
}

void CounterTerroristGameManager::UpdateStrafe(float newStrafe) { gameSettings.strafeSpeed = newStrafe; }

void CounterTerroristGameManager::PauseGame(bool pause) {
  // Time scale 0 also holds back whatever counts scaled time. Resuming sets it to exactly 1 and
  // does not restore an earlier value.
  Time::SetTimeScale(pause ? 0.0f : 1.0f);
  SetShown(gameplayUI.pausePanel, pause);
}

Vector3 CounterTerroristGameManager::RandomNavmeshLocation(float radius) const {
  // The candidate may lie in the air or inside geometry, so it is only a starting point for the
  // search; the result is the position found on the navigation mesh.
  const Vector3 candidate = transform().position() + Random::insideUnitSphere() * radius;
  NavMeshHit hit;
  if (NavMesh::SamplePosition(candidate, hit, radius, 1)) return hit.position;
  return Vector3::zero();
}

// --- Mission end ---

namespace {
// A finished mission is kept at once, won or lost: a crash on the end screen must not cost it.
void SaveMissionEnd() {
  if (GlobalGameManager* game = GlobalGameManager::instance.get()) game->SaveData();
}
}  // namespace

int CounterTerroristGameManager::CoinsFor(int kills, int headShots) {
  // Below 2 headshots the factor is 1, so a mission without headshots still pays. 10 kills pay 200
  // coins with 0 or 1 headshots, and 10 x 3 x 20 = 600 with 3.
  const int multiplier = headShots >= 2 ? headShots : 1;
  return kills * multiplier * kCoinsPerKill;
}

// Besides filling in the texts, each call adds the coins to the profile, so it must not be used
// just to refresh the screen. Both ends of the mission call it, which means a lost mission pays
// for its kills as well.
void CounterTerroristGameManager::UpdateGameOverTexts() {
  for (const Ref<Text>& text : gameplayUI.totalHeadShotTexts) SetNumber(text, totalHeadShots);
  for (const Ref<Text>& text : gameplayUI.totalKillsTexts) SetNumber(text, totalKills);
  // Without a clock the time texts keep what they already show.
  if (const TimeManager* clock = TimeManager::instance.get()) {
    const std::string taken = clock->GetTimeTaken();
    for (const Ref<Text>& text : gameplayUI.timeTakenToCompleteLevelTexts) {
      if (Text* t = text.get()) t->SetText(taken);
    }
  }
  coinsEarned = CoinsFor(totalKills, totalHeadShots);
  for (const Ref<Text>& text : gameplayUI.totalCoinsTexts) SetNumber(text, coinsEarned);
  if (Text* offer = gameplayUI.extraCoinsText.get()) {
    // The offer names the doubled total, not the extra amount: with 600 earned it reads 1200.
    offer->SetText("Get " + std::to_string(2 * coinsEarned) + " <color=yellow>COINS</color>");
  }
  if (GlobalGameDataAsset* profile = GlobalGameManager::Profile()) profile->AddToCoins(coinsEarned);
}

void CounterTerroristGameManager::CompleteLevel() {
  if (outcome_ == Outcome::Failed) return;
  // The name lets LevelFailed cancel the step during the wait. The outcome stays Running until
  // LevelComplete runs, so the mission can still be lost in that time.
  Invoke(kLevelCompleteCall, [this] { LevelComplete(); }, gameSettings.waitTimeBeforeLevelCompelte);
}

LevelDetails* CounterTerroristGameManager::CatalogueRecord() const {
  const LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
  const int id = levelDetails->levelID;
  // A levelID outside the catalogue gives null, as does an empty entry, and the caller then makes
  // no progress.
  if (catalogue == nullptr || id < 0 || id >= static_cast<int>(catalogue->levels.size())) {
    return nullptr;
  }
  return catalogue->levels[static_cast<std::size_t>(id)].get();
}

void CounterTerroristGameManager::LevelComplete() {
  // A mission that failed while its completion was pending stays failed.
  if (outcome_ == Outcome::Failed) return;
  outcome_ = Outcome::Completed;
  PlaySound(GlobalStringsContainer::CTWin);
  UpdateGameOverTexts();
  AdService* ads = AdService::Instance();
  if (ads == nullptr || !ads->IsRewardedVideoAvailable(GlobalStringsContainer::REWARDEDVIDEOINDEX)) {
    // The offer to double the coins is hidden when no rewarded video is ready to back it.
    for (const Ref<GameObject>& panel : gameplayUI.doubleCoinsPanels) SetShown(panel, false);
  }
  Time::SetTimeScale(0.0f);
  // The flag is set with the first interstitial, so a repeated completion does not show another.
  if (ads != nullptr && !gpendAdShown) {
    ads::ShowLoggedInterstitial(ads::kEndOfMissionInterstitial);
    gpendAdShown = true;
  }

  // Without a catalogue record the mission's own record stands in for the rate-us rule; progress
  // is only ever made on the catalogue's record.
  LevelDetails* record = CatalogueRecord();
  const LevelDetails& r = record != nullptr ? *record : *levelDetails;
  // Levels count from 0, so the rate-us question can first appear after a section's third level,
  // and only while the stored preference is 0. In all other cases the complete screen opens
  // directly.
  if (r.levelNum < 2 || PreferenceStore::GetInt(GlobalStringsContainer::RATEUS_PREF, 0) != 0) {
    ShowCompleteScreen();
  } else {
    SetShown(gameplayUI.rateUsPanel, true);
  }

  if (!gameSettings.enableTesting && record != nullptr) {
    const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
    // Only winning the newest open level opens another. With levelNum 3 and 4 levels unlocked, a
    // win makes it 5, if the section has more than 4. Replaying levelNum 1 compares 4 with 2 and
    // changes nothing, and a repeated completion compares 5 with 4, so it opens no second level.
    if (profile != nullptr && record->totalUnlockedLevels == record->levelNum + 1 &&
        record->totalUnlockedLevels < profile->totalLevelsPerSection) {
      ++record->totalUnlockedLevels;
    }
  }

  TarnAnalyticsManager::reportGeneralEvent(MissionEventName("_ED"));
  // Saved last, so that the coins and the newly opened level are both in the data.
  SaveMissionEnd();
}

void CounterTerroristGameManager::ShowCompleteScreen() {
  for (const Ref<Canvas>& canvas : gameplayUI.canvasesToDisableOnLevelComplete) {
    if (Canvas* c = canvas.get()) c->SetEnabled(false);
  }
  SetShown(gameplayUI.levelCompletePanel, true);
}

void CounterTerroristGameManager::LevelFailed() {
  // One end per mission: a second failure path, or a failure behind the complete screen, pays
  // nothing more.
  if (outcome_ != Outcome::Running) return;
  // Set before the other steps, so that a completion running from here on finds the mission failed
  // and returns. The cancel below removes the one still waiting.
  outcome_ = Outcome::Failed;
  CancelInvoke(kLevelCompleteCall);
  UpdateGameOverTexts();
  TarnAnalyticsManager::reportGeneralEvent(MissionEventName("_FL"));
  Time::SetTimeScale(0.0f);
  gameplayUI.DisablePlayerRelatedObjects();
  SetShown(gameplayUI.levelFailedPanel, true);
  PlaySound(GlobalStringsContainer::CTLose);
  // Comes after UpdateGameOverTexts, so the coins from a lost mission are part of what is saved.
  SaveMissionEnd();
}

}  // namespace fieldops
