#include "app/bot/bot.h"

#include <algorithm>
#include <cmath>

#include "app/host/player_driver.h"
#include "app/host/text_case.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/objects/scene_manager.h"
#include "frontend/daily_rewards_interface.h"
#include "frontend/level_item.h"
#include "frontend/level_selection_manager.h"
#include "frontend/main_menu_manager.h"
#include "frontend/section_item.h"
#include "frontend/weapon_selection_manager.h"
#include "services/user_consent_manager.h"
#include "view/control_press.h"
#include "view/screen_model_builder.h"

namespace fieldops {

namespace {

/// Frames a thumb takes between two presses: each screen has had its first frame by then.
constexpr int kPressCooldown = 3;
/// The scene of a mission.
constexpr std::string_view kMissionScene = "Gameplay";

bool Showing(const GameObject* go) { return go != nullptr && go->activeInHierarchy(); }
bool Showing(const Ref<GameObject>& go) { return Showing(go.get()); }
template <class T>
bool Showing(const Ref<T>& component) {
  const T* c = component.get();
  return c != nullptr && c->gameObject().activeInHierarchy();
}

GlobalGameManager* Game() { return GlobalGameManager::instance.get(); }
GlobalGameDataAsset* Profile() {
  GlobalGameManager* game = Game();
  return game != nullptr ? game->globalData.get() : nullptr;
}
WeaponDataAsset* Weapons() {
  GlobalGameManager* game = Game();
  return game != nullptr ? game->weaponData.get() : nullptr;
}

const LevelDetails* SectionRecord(int section) {
  GlobalGameManager* game = Game();
  const LevelDataAsset* catalogue = game != nullptr ? game->levelData.get() : nullptr;
  if (catalogue == nullptr || section < 0 || section >= static_cast<int>(catalogue->levels.size())) return nullptr;
  return catalogue->levels[static_cast<std::size_t>(section)].get();
}

int SectionCount() {
  GlobalGameManager* game = Game();
  const LevelDataAsset* catalogue = game != nullptr ? game->levelData.get() : nullptr;
  return catalogue != nullptr ? static_cast<int>(catalogue->levels.size()) : 0;
}

Button* FirstAccepting(const std::vector<Ref<Button>>& buttons) {
  for (const Ref<Button>& b : buttons) {
    if (Button* button = b.get(); button != nullptr && button->AcceptsInput()) return button;
  }
  return nullptr;
}

Button* ButtonOn(const Ref<GameObject>& object) {
  GameObject* go = object.get();
  if (go == nullptr) return nullptr;
  if (Button* b = go->GetComponent<Button>()) return b;
  return go->GetComponentInChildren<Button>();
}

/// The catalogue index of the gun the bot carries: the dearest open one.
int BestOpenGun(const std::vector<std::shared_ptr<Weapon>>& catalogue) {
  int best = -1;
  int bestPrice = -1;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const Weapon* w = catalogue[i].get();
    if (w == nullptr || w->isGrenade || w->locked) continue;
    const int price = w->weaponUpgradeSettings ? w->weaponUpgradeSettings->price : 0;
    if (price >= bestPrice) {
      best = static_cast<int>(i);
      bestPrice = price;
    }
  }
  return best;
}

/// The scene's component of type T, found once and kept while it lives: a search walks every
/// object of the scene, too slow for every frame.
template <class T>
T* Cached(Ref<T>& cache) {
  if (T* t = cache.get()) return t;
  T* found = Object::FindObjectOfType<T>(true);
  cache = found;
  return found;
}

}  // namespace

Bot::Bot(PlayerDriver& driver, const BotOptions& options)
    : driver_(driver), options_(options), fighter_(options.seed, options.player) {}

const ModelControl* Bot::Shown(std::string_view name) const {
  for (const ModelControl& control : screen_.controls) {
    if (control.name == name && control.enabled && control.coveredBy.empty()) return &control;
  }
  return nullptr;
}

bool Bot::PressShown(std::string_view name) {
  const ModelControl* control = Shown(name);
  if (control == nullptr || !PressModelControl(*control).ok) return false;
  cooldown_ = kPressCooldown;
  idleFrames_ = 0;
  return true;
}

bool Bot::Press(Button* button) {
  if (button == nullptr || !button->AcceptsInput()) return false;
  if (!PressWidget(*button).ok) return false;
  cooldown_ = kPressCooldown;
  idleFrames_ = 0;
  return true;
}

Button* Bot::FindButton(const GameObject* root, std::initializer_list<const char*> words, bool anyAsFallback) {
  if (root == nullptr || !root->activeInHierarchy()) return nullptr;
  Button* fallback = nullptr;
  for (Button* button : root->GetComponentsInChildren<Button>()) {
    if (!button->AcceptsInput()) continue;
    if (fallback == nullptr) fallback = button;
    const std::string label = ToLower(ControlLabelOf(button->gameObject()) + " " + button->gameObject().name());
    for (const char* word : words) {
      if (label.find(word) != std::string::npos) return button;
    }
  }
  return anyAsFallback ? fallback : nullptr;
}

std::string Bot::Describe() const {
  std::string what = "scene '" + screen_.scene + "'";
  int shown = 0;
  for (const ModelControl& control : screen_.controls) {
    if (!control.enabled || shown == 8) continue;
    what += shown++ == 0 ? ", controls: " : ", ";
    what += control.label;
  }
  return what;
}

bool Bot::ShoppingWorthwhile() const {
  const WeaponDataAsset* weapons = Weapons();
  const GlobalGameDataAsset* profile = Profile();
  if (weapons == nullptr || profile == nullptr) return false;
  const int coins = profile->GetCurrentCoins();
  for (const auto& w : weapons->weapons) {
    if (!w || !w->weaponUpgradeSettings) continue;
    const WeaponUpgradeSettings& s = *w->weaponUpgradeSettings;
    if (w->isGrenade) {
      if (profile->GetCurrentGrenades() < options_.player.grenadeStock && coins >= s.price) return true;
    } else if (unlocks() && w->locked && coins > s.price) {
      return true;
    }
  }
  if (upgradesPerVisit() > 0) {
    const int carried = BestOpenGun(weapons->weapons);
    if (carried >= 0) {
      const Weapon& w = *weapons->weapons[static_cast<std::size_t>(carried)];
      if (w.weaponUpgradeSettings && !w.weaponUpgradeSettings->GetIfUpgraded() &&
          coins >= w.weaponUpgradeSettings->upgradePrice) {
        return true;
      }
    }
  }
  return false;
}

void Bot::BeforeFrame() {
  ++idleFrames_;
  if (!screenCurrent_) builder_.Build(screen_);
  screenCurrent_ = false;
  if (screen_.scene == kMissionScene && screen_.inMission) {
    Mission();
    return;
  }
  inMission_ = false;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  const Scene& scene = SceneManager::GetActiveScene();
  if (scene.buildIndex == 0) Consent();
  if (scene.name == GlobalStringsContainer::MAINMENU) MainMenu();
}

const MissionRecord* Bot::AfterFrame() {
  if (!inMission_ || recorded_) return nullptr;
  builder_.Build(screen_);
  if (!screen_.inMission || screen_.hud.outcome == "running") {
    screenCurrent_ = true;
    return nullptr;
  }
  // A mission's end sends the game to the background and back before the next frame.
  RecordEnd();
  RouteMissionEnded(current_);
  missions_.push_back(current_);
  recorded_ = true;
  driver_.ReleaseAll();
  idleFrames_ = 0;
  return &missions_.back();
}

void Bot::Consent() {
  const UserConsentManager* consent = Cached(consent_);
  const GameObject* panel = consent != nullptr ? consent->TermsPanel.get() : nullptr;
  if (!Showing(panel)) return;
  Press(FindButton(panel, {"yes", "accept", "agree", "allow", "ok", "continue"}, true));
}

void Bot::DailyRewards(bool& acted) {
  DailyRewardsInterface* calendar = Cached(calendar_);
  if (calendar == nullptr) return;
  const Canvas* canvas = calendar->canvas.get();
  if (canvas == nullptr || !canvas->enabled() || !canvas->gameObject().activeInHierarchy()) return;
  if (Showing(calendar->panelReward)) {
    acted = Press(calendar->buttonCloseReward.get());
  } else if (calendar->buttonClaim && calendar->buttonClaim->AcceptsInput()) {
    acted = Press(calendar->buttonClaim.get());
  } else {
    acted = Press(calendar->buttonCloseWindow.get());
  }
}

void Bot::MainMenu() {
  MainMenuManager* menu = Cached(menu_);
  if (menu == nullptr) return;
  bool acted = false;
  DailyRewards(acted);
  if (acted) return;
  MainMenuUI& ui = menu->mainMenuUi;
  const bool shop = Showing(ui.btnWeaponBack);
  if (!shop) {
    // A visit of the weapon selection starts afresh each time.
    shopSteps_ = 0;
    shopDone_ = false;
    shopUpgrades_ = 0;
  }
  if (Showing(ui.mainMenu)) {
    // Once the weapons are seen to, straight to the map: the weapon screen offers its play
    // button only while nothing there can be upgraded.
    if (shopVisited_ && Press(FindButton(ui.mainMenu.get(), {"loadmaps"}, false))) return;
    Press(FirstAccepting(ui.mainMenuPlayButtons));
  } else if (shop) {
    WeaponShop();
  } else if (Showing(ui.levelSelection)) {
    if (Showing(ui.levelMapUI)) {
      levelChosen_ = false;
      SectionMap();
    } else if (Showing(ui.levelSelectionUI)) {
      LevelList();
    }
  }
}

void Bot::WeaponShop() {
  MainMenuManager* menu = Cached(menu_);
  WeaponSelectionManager* shop = Cached(shop_);
  WeaponDataAsset* weapons = Weapons();
  GlobalGameDataAsset* profile = Profile();
  if (menu == nullptr || shop == nullptr || weapons == nullptr || profile == nullptr) return;
  WeaponSelectionUIMM& ui = shop->weaponSelectionUI;
  const auto& catalogue = weapons->weapons;
  const int count = static_cast<int>(catalogue.size());
  if (!shopDone_ && count > 0) {
    if (shopSteps_ < count) {
      // One look at every entry: grenades when short, an unlock when it can be paid.
      const Weapon* shown = shop->weapon.get();
      if (shown != nullptr && shown->weaponUpgradeSettings) {
        const int price = shown->weaponUpgradeSettings->price;
        if (shown->isGrenade) {
          if (profile->GetCurrentGrenades() < options_.player.grenadeStock && profile->GetCurrentCoins() >= price &&
              Press(ui.addGrenadesButton.get())) {
            return;
          }
        } else if (unlocks() && shown->locked && profile->GetCurrentCoins() > price &&
                   Press(ui.unlockByCoinsButton.get())) {
          return;
        }
      }
      if (Press(ui.weaponRightButton.get())) ++shopSteps_;
      else shopSteps_ = count;  // no way to browse: take what is shown
      return;
    }
    // Then the gun to carry is shown (which equips it) and upgraded with what is left.
    const int carry = BestOpenGun(catalogue);
    if (carry >= 0 && shop->currentWeaponIndex != carry && shopSteps_ < 3 * count) {
      if (Press(ui.weaponRightButton.get())) {
        ++shopSteps_;
        return;
      }
    }
    const Weapon* shown = shop->weapon.get();
    if (shopUpgrades_ < upgradesPerVisit() && shown != nullptr && !shown->isGrenade &&
        !shown->locked && shown->weaponUpgradeSettings && !shown->weaponUpgradeSettings->GetIfUpgraded() &&
        profile->GetCurrentCoins() >= shown->weaponUpgradeSettings->upgradePrice &&
        Press(ui.upgradeWeaponButton.get())) {
      ++shopUpgrades_;
      return;
    }
    shopDone_ = true;
  }
  shopVisited_ = true;
  Button* play = ui.playButton.get();
  if (play == nullptr || !play->AcceptsInput()) play = FirstAccepting(menu->mainMenuUi.mainMenuPlayButtons);
  if (!Press(play)) Press(menu->mainMenuUi.btnWeaponBack.get());
}

void Bot::SectionMap() {
  MainMenuManager* menu = Cached(menu_);
  LevelSelectionManager* levels = Cached(levels_);
  if (menu == nullptr || levels == nullptr || !levels->positionUpdated) return;
  // The newest open section: the last card whose locked picture is not up.
  int newest = -1;
  for (std::size_t s = 0; s < levels->instantiatedSectionsList.size(); ++s) {
    const SectionItem* card = levels->instantiatedSectionsList[s].get();
    if (card == nullptr) continue;
    const Image* locked = card->sectionLockedImage.get();
    const bool closed = locked != nullptr && locked->gameObject().activeInHierarchy();
    if (!closed && card->sectionButton && card->sectionButton->AcceptsInput()) newest = static_cast<int>(s);
  }
  int target = RouteSection();
  if (target >= static_cast<int>(levels->instantiatedSectionsList.size()) || target > newest) {
    routeError_ = "section " + std::to_string(target) + " is not open in this save (sections 0.." +
                  std::to_string(newest) + " are)";
    return;
  }
  if (target < 0) target = newest;
  if (target >= 0 && levels->currentSectionNumber != target) {
    Press(levels->instantiatedSectionsList[static_cast<std::size_t>(target)]->sectionButton.get());
    return;
  }
  Button* play = ButtonOn(levels->levelSelectionUI.levelPlayButton);
  if (play == nullptr || !play->AcceptsInput()) play = FirstAccepting(menu->mainMenuUi.mainMenuPlayButtons);
  Press(play);
}

void Bot::ScrollIntoView(LevelSelectionManager& levels, const Button& button) {
  // The level row opens at the player's progress; a level further back lies outside its
  // viewport. A thumb would swipe the row back; the engine has no scroll view to route that
  // swipe through, so the row is moved by the width it would have been swiped.
  GameObject* row = levels.levelSelectionUI.levelContainerContainer.get();
  RectTransform* rect = row != nullptr ? row->GetComponent<RectTransform>() : nullptr;
  const GameObject* viewport = row != nullptr ? row->parentObject() : nullptr;
  if (rect == nullptr || viewport == nullptr) return;
  const Rect view = ScreenRectOf(*viewport);
  const Rect shown = ScreenRectOf(button.gameObject());
  if (shown.x >= view.x && shown.x + shown.width <= view.x + view.width) return;
  // Pixels per layout unit of the row, measured by moving it one unit.
  const Vector2 at = rect->anchoredPosition();
  rect->SetAnchoredPosition({at.x + 1.0f, at.y});
  const float pixelsPerUnit = ScreenRectOf(button.gameObject()).x - shown.x;
  if (!(std::fabs(pixelsPerUnit) > 1e-4f)) {
    rect->SetAnchoredPosition(at);
    return;
  }
  const float shift = (view.x + view.width * 0.5f - (shown.x + shown.width * 0.5f)) / pixelsPerUnit;
  rect->SetAnchoredPosition({at.x + shift, at.y});
}

void Bot::LevelList() {
  MainMenuManager* menu = Cached(menu_);
  LevelSelectionManager* levels = Cached(levels_);
  if (menu == nullptr || levels == nullptr) return;
  if (!levelChosen_) {
    // The route's level, or the newest open level: the last level button that takes a press.
    const int target = RouteLevel();
    Button* newest = nullptr;
    int newestIndex = -1;
    for (std::size_t i = 0; i < levels->instantiatedLevelssList.size(); ++i) {
      const LevelItem* level = levels->instantiatedLevelssList[i].get();
      if (level == nullptr) continue;
      Button* button = level->lvlButton.get();
      if (button == nullptr || !button->AcceptsInput()) continue;
      if (target < 0 || static_cast<int>(i) == target) {
        newest = button;
        newestIndex = static_cast<int>(i);
      }
    }
    if (target >= 0 && newestIndex != target) {
      const int section = levels->currentSectionNumber;
      const LevelDetails* record = SectionRecord(section);
      const int count = record != nullptr ? record->totalLevelsInSection : 0;
      routeError_ = target >= count ? "section " + std::to_string(section) + " has levels 0.." + std::to_string(count - 1)
                                    : "level " + std::to_string(target) + " of section " + std::to_string(section) +
                                          " is not open in this save (levels 0.." +
                                          std::to_string(UnlockedLevelsIn(section) - 1) + " are)";
      return;
    }
    if (newest != nullptr && target >= 0) ScrollIntoView(*levels, *newest);
    if (Press(newest)) {
      levelChosen_ = true;
      return;
    }
    if (newest != nullptr) return;
    levelChosen_ = true;  // nothing to choose: play what the record holds
  }
  Press(FirstAccepting(menu->mainMenuUi.mainMenuPlayButtons));
}

void Bot::Mission() {
  const ModelHud& hud = screen_.hud;
  const bool running = hud.outcome == "running";
  if (!inMission_ || (recorded_ && running)) {
    // A new mission scene (also a restart, which builds the scene again).
    inMission_ = true;
    recorded_ = false;
    RecordStart();
    fighter_.Reset(current_.weapon);
    driver_.ReleaseAll();
    shopVisited_ = false;
  }
  if (!running) {
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    EndScreens();
    return;
  }
  idleFrames_ = 0;
  RecordFrame();
  if (cooldown_ > 0) --cooldown_;
  if (cooldown_ == 0 && hud.paused) {
    PressShown("Resume");
    return;
  }
  // The offer of extra time is turned down: the clock's verdict stands.
  if (cooldown_ == 0 && PressShown("NoExtraTime")) return;
  fighter_.Act(screen_, driver_);
}

void Bot::EndScreens() {
  if (Shown("ModeChange") != nullptr || (Shown("Close") != nullptr && Shown("Next") == nullptr)) {
    // A new section is open: go and play it, unless the route stays in this one.
    if (options_.route != BotRoute::Newest && PressShown("Close")) return;
    if (!PressShown("ModeChange")) PressShown("Close");
  } else if (Shown("RateNo") != nullptr) {
    PressShown("RateNo");
  } else if (screen_.hud.outcome == "completed" && Shown("Next") != nullptr) {
    if (ShoppingWorthwhile() && PressShown("Home")) return;
    if (!missions_.empty() && RouteLeavesAfterWin(missions_.back())) {
      // The same level again straight away, or the menu to choose the next section.
      if (options_.route == BotRoute::Fixed && PressShown("Restart")) return;
      PressShown("Home");
      return;
    }
    PressShown("Next");
  } else if (screen_.hud.outcome == "failed") {
    if (!PressShown("Home")) PressShown("Restart");
  }
}

// --- The route ---

int Bot::UnlockedLevelsIn(int section) {
  const LevelDetails* record = SectionRecord(section);
  return record != nullptr ? record->totalUnlockedLevels : 0;
}

int Bot::RouteSection() {
  switch (options_.route) {
    case BotRoute::Newest:
      return -1;
    case BotRoute::Fixed:
      return options_.section;
    case BotRoute::Campaign:
      break;
  }
  // A section is played to its end when its last level is won. From a save that shows every
  // level open, a later section already under way says the player has moved on.
  const int sections = SectionCount();
  if (static_cast<int>(sectionsFinished_.size()) < sections) sectionsFinished_.resize(static_cast<std::size_t>(sections));
  for (int s = 0; s < sections; ++s) {
    const LevelDetails* record = SectionRecord(s);
    if (record == nullptr || sectionsFinished_[static_cast<std::size_t>(s)]) continue;
    bool movedOn = false;
    for (int later = s + 1; later < sections && !movedOn; ++later) movedOn = UnlockedLevelsIn(later) > 1;
    if (record->totalUnlockedLevels >= record->totalLevelsInSection && movedOn) continue;
    return s;
  }
  campaignComplete_ = true;
  return sections > 0 ? sections - 1 : -1;
}

int Bot::RouteLevel() const { return options_.route == BotRoute::Fixed ? options_.level : -1; }

bool Bot::RouteLeavesAfterWin(const MissionRecord& won) const {
  switch (options_.route) {
    case BotRoute::Newest:
      return false;
    case BotRoute::Fixed:
      return true;
    case BotRoute::Campaign:
      break;
  }
  // "Next" on a section's last level plays it again: the next section is chosen in the menu.
  const LevelDetails* record = SectionRecord(won.section);
  return record != nullptr && won.level >= record->totalLevelsInSection - 1;
}

void Bot::RouteMissionEnded(const MissionRecord& ended) {
  if (options_.route != BotRoute::Campaign || !ended.won) return;
  const LevelDetails* record = SectionRecord(ended.section);
  if (record == nullptr || ended.level < record->totalLevelsInSection - 1) return;
  const int sections = SectionCount();
  if (static_cast<int>(sectionsFinished_.size()) < sections) sectionsFinished_.resize(static_cast<std::size_t>(sections));
  sectionsFinished_[static_cast<std::size_t>(ended.section)] = true;
  if (ended.section == sections - 1) campaignComplete_ = true;
}

// --- The record ---

void Bot::RecordStart() {
  const ModelHud& hud = screen_.hud;
  current_ = MissionRecord{};
  current_.section = hud.section - 1;
  current_.level = hud.level - 1;
  // The gun chosen on the weapon screen (the mission starts with another in hand).
  GlobalGameManager* game = Game();
  current_.weapon = game != nullptr && game->equippedWeapon ? game->equippedWeapon->weaponName.value_or("")
                                                             : hud.weapon.name;
  lastHitPoints_ = -1.0f;
  coinsBefore_ = -1;
}

void Bot::RecordFrame() {
  const float hitPoints = std::max(screen_.hud.health, 0.0f);
  if (lastHitPoints_ >= 0.0f && hitPoints < lastHitPoints_) current_.damageTaken += lastHitPoints_ - hitPoints;
  lastHitPoints_ = hitPoints;
  coinsBefore_ = screen_.coins;
}

void Bot::RecordEnd() {
  // The pay-out: what the end of the mission added to the coins on the screen.
  current_.coins = screen_.coins >= 0 && coinsBefore_ >= 0 ? std::max(screen_.coins - coinsBefore_, 0) : 0;
  RecordFrame();
  const ModelHud& hud = screen_.hud;
  current_.won = hud.outcome == "completed";
  current_.timeLeft = hud.timeLeft;
  current_.kills = hud.kills;
  current_.headShots = hud.headShots;
  if (current_.won) {
    current_.cause = LossCause::None;
  } else if (hud.dead) {
    current_.cause = LossCause::Death;
  } else if (hud.timeLeft <= 1.0f) {
    // The clock fails the mission once its last second is left.
    current_.cause = LossCause::Time;
  } else {
    current_.cause = LossCause::Other;
  }
}

}  // namespace fieldops
