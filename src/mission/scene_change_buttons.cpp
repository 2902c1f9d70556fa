// The end-screen buttons that move on: the next level (with the new-section announcement and its
// interstitials) and the switch to the next section.

#include <algorithm>
#include <stdexcept>

#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "core/level_data_asset.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "frontend/main_menu_manager.h"
#include "kits/ads/ad_service.h"
#include "mission/counter_terrorist_game_manager.h"
#include "services/ads_helper.h"
#include "util/screen_objects.h"

namespace fieldops {

namespace {

constexpr int kAnnouncementLevel = 3;

/// Whether section `section` exists in the catalogue.
bool SectionExists(const LevelDataAsset* catalogue, int section) {
  return catalogue != nullptr && section >= 0 && section < static_cast<int>(catalogue->levels.size());
}

/// Level numbers (from 1) after which moving on shows an interstitial: even, at most 10 and not
/// a multiple of 3.
bool NextLevelShowsInterstitial(int levelFromOne) {
  return levelFromOne == 2 || levelFromOne == 4 || levelFromOne == 8 || levelFromOne == 10;
}

}  // namespace

void CounterTerroristGameManager::ModeChangeButton() {
  // The main menu then opens on the section map.
  MainMenuManager::modeSelection = true;
  // Never a section past the catalogue's end: the level selection would open on nothing. Without
  // a catalogue the end is unknown, and the current section is the one known to exist.
  const int current = levelDetails->sectionNum;
  int next = current;
  if (const LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
      catalogue != nullptr && !catalogue->levels.empty()) {
    next = std::min(current + 1, static_cast<int>(catalogue->levels.size()) - 1);
  }
  PreferenceStore::SetInt(GlobalStringsContainer::SECTION_PREF, next);
  SceneManager::LoadScene(GlobalStringsContainer::MAINMENU);
}

void CounterTerroristGameManager::NextLevelButton() {
  LevelDetails& d = *levelDetails;
  LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();

  // At the section's last level nothing is chosen and the last level is played again.
  if (d.levelNum < d.totalLevelsInSection - 1) {
    if (catalogue == nullptr) {
      Debug::LogError("CounterTerroristGameManager: no level catalogue to choose the next level in");
    } else {
      try {
        catalogue->UpdateLevelData(d.sectionNum, d.levelNum + 1);
      } catch (const std::out_of_range& e) {
        Debug::LogError(std::string("CounterTerroristGameManager: next level not chosen: ") + e.what());
      }
    }
  }

  // The next section is announced once, and only when there is a next section.
  const int nextSection = d.sectionNum + 1;
  const std::string announcedKey = GlobalStringsContainer::SectionAnnouncedPref(nextSection);
  if (d.levelNum == kAnnouncementLevel && !PreferenceStore::HasKey(announcedKey) &&
      SectionExists(catalogue, nextSection)) {
    const std::string name = catalogue->SectionName(nextSection);
    if (Text* description = gameplayUI.modeUnlockDescription.get()) {
      description->SetText("New Mode <color=green>'" + name +
                           "'</color> Is Unlocked, Click <color=yellow>'Change Mode'</color> To Play "
                           "<color=green>'" +
                           name + "'</color> or Play Next Level.");
    }
    PreferenceStore::SetInt(announcedKey, 1);
    screen::SetShown(gameplayUI.modeUnlockPopup, true);
    return;
  }

  if (NextLevelShowsInterstitial(d.levelNum + 1)) {
    ads::ShowLoggedInterstitial(ads::kNextLevelInterstitial);
  }
  SceneManager::LoadScene(GlobalStringsContainer::LOADINGSCENENAME);
}

}  // namespace fieldops
