#include "app/bot/bot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/host/player_driver.h"
#include "app/host/text_case.h"
#include "view/control_press.h"

namespace fieldops {

namespace {

/// Frames a thumb takes between two presses: each screen has had its first frame by then.
constexpr int kPressCooldown = 3;
/// The scenes the bot knows by name: the consent question, the menus and a mission.
constexpr std::string_view kConsentScene = "Consent";
constexpr std::string_view kMenuScene = "MainMenu";
constexpr std::string_view kMissionScene = "Gameplay";
/// Swipes of the level row one visit of the list makes at most: a row that does not bring the
/// level into view by then is stuck, and the run's stuck watch takes over.
constexpr int kMostSwipes = 40;
/// Frames a swipe takes, moving the finger the same way on each: a fifth of a second.
constexpr int kSwipeFrames = 12;
/// The finger that swipes lists.
constexpr int kSwipeFinger = 901;

/// Whether `key` (an object path and an id) runs through an object named `panel`.
bool UnderPanel(std::string_view key, std::string_view panel) {
  if (panel.empty()) return true;
  const std::size_t end = key.find('#');
  const std::string_view path = key.substr(0, end);
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::string_view part = path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    // The object itself is not its own panel.
    if (slash == std::string_view::npos) return false;
    if (part == panel) return true;
    at = slash + 1;
  }
  return false;
}

/// A whole number shown as a text ("3000"); -1 when it is none.
int NumberIn(std::string_view text) {
  int value = -1;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size() ? value : -1;
}

/// The level (from 0) a level button's label "<section>-<level>" names, and its section (from
/// 0); false for another label.
bool LevelLabel(std::string_view label, int& section, int& level) {
  const std::size_t dash = label.find('-');
  if (dash == std::string_view::npos) return false;
  const int s = NumberIn(label.substr(0, dash));
  const int l = NumberIn(label.substr(dash + 1));
  if (s < 1 || l < 1) return false;
  section = s - 1;
  level = l - 1;
  return true;
}

}  // namespace

Bot::Bot(PlayerDriver& driver, const BotOptions& options)
    : driver_(driver), options_(options), fighter_(options.seed, options.player) {}

// --- What the screen shows ---

bool Bot::Listed(std::string_view name, std::string_view panel) const {
  for (const ModelControl& control : screen_.controls) {
    if (control.name == name && UnderPanel(control.key, panel)) return true;
  }
  return false;
}

bool Bot::PanelUp(std::string_view panel) const {
  for (const ModelControl& control : screen_.controls) {
    if (UnderPanel(control.key, panel)) return true;
  }
  return false;
}

const ModelText* Bot::TextNamed(std::string_view name) const {
  for (const ModelText& text : screen_.texts) {
    if (text.name == name) return &text;
  }
  return nullptr;
}

const ModelControl* Bot::Shown(std::string_view name, std::string_view panel) const {
  for (const ModelControl& control : screen_.controls) {
    if (control.name == name && control.enabled && control.coveredBy.empty() && UnderPanel(control.key, panel)) {
      return &control;
    }
  }
  return nullptr;
}

bool Bot::PressControl(const ModelControl* control) {
  if (control == nullptr || !control->enabled || !PressModelControl(*control).ok) return false;
  cooldown_ = kPressCooldown;
  idleFrames_ = 0;
  return true;
}

bool Bot::PressShown(std::string_view name, std::string_view panel) { return PressControl(Shown(name, panel)); }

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

// --- The weapon screen as seen ---

bool Bot::ReadShop(ShopEntry& shown) const {
  const ModelText* name = TextNamed("WeaponName");
  if (name == nullptr) return false;
  shown = ShopEntry{};
  shown.name = name->text;
  // The grenade pack shows the grenades carried; a gun shows its price only while locked, and
  // its upgrade price only while it has upgrades left.
  const ModelText* price = TextNamed("Price");
  const ModelText* upgrade = TextNamed("UpgradePrice");
  shown.grenades = TextNamed("Grenades") != nullptr;
  shown.locked = !shown.grenades && price != nullptr;
  shown.price = price != nullptr ? NumberIn(price->text) : -1;
  shown.upgradePrice = upgrade != nullptr ? NumberIn(upgrade->text) : -1;
  shown.upgraded = !shown.grenades && !shown.locked && upgrade == nullptr;
  return true;
}

void Bot::RememberShop() {
  ShopEntry shown;
  if (!ReadShop(shown)) return;
  if (shown.grenades) {
    if (const ModelText* carried = TextNamed("Grenades")) grenadesSeen_ = NumberIn(carried->text);
  }
  for (ShopEntry& entry : shop_) {
    if (entry.name != shown.name) continue;
    // An open gun no longer shows its price: the one seen while it was locked stays.
    if (!shown.grenades && !shown.locked) shown.price = entry.price;
    entry = shown;
    return;
  }
  if (!shown.grenades && !shown.locked) shown.price = -1;
  shop_.push_back(shown);
}

const Bot::ShopEntry* Bot::BestOpenGun() const {
  const ShopEntry* best = nullptr;
  int bestPrice = -1;
  for (const ShopEntry& entry : shop_) {
    if (entry.grenades || entry.locked) continue;
    const int price = std::max(entry.price, 0);
    if (price >= bestPrice) {
      best = &entry;
      bestPrice = price;
    }
  }
  return best;
}

bool Bot::ShoppingWorthwhile() const {
  const int coins = screen_.coins;
  if (coins < 0) return false;
  for (const ShopEntry& entry : shop_) {
    if (entry.grenades) {
      if (std::max(grenadesSeen_, 0) < options_.player.grenadeStock && entry.price >= 0 && coins >= entry.price) {
        return true;
      }
    } else if (unlocks() && entry.locked && entry.price >= 0 && coins > entry.price) {
      return true;
    }
  }
  if (upgradesPerVisit() > 0) {
    const ShopEntry* carried = BestOpenGun();
    if (carried != nullptr && !carried->upgraded && carried->upgradePrice >= 0 && coins >= carried->upgradePrice) {
      return true;
    }
  }
  return false;
}

// --- The frame ---

void Bot::BeforeFrame() {
  ++idleFrames_;
  if (!screenCurrent_) builder_.Build(screen_);
  screenCurrent_ = false;
  if (screen_.scene == kMissionScene && screen_.inMission) {
    Mission();
    return;
  }
  inMission_ = false;
  if (screen_.scene == kMenuScene && Swiping()) return;
  // What the weapon screen shows is noted on every frame it is up, presses or not.
  if (screen_.scene == kMenuScene && Listed("WeaponsBack")) RememberShop();
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (screen_.scene == kConsentScene) Consent();
  if (screen_.scene == kMenuScene) MainMenu();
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

// --- The menus ---

void Bot::Consent() {
  // The answer that lets the game go on: the first button of the question whose label or name
  // agrees, else its first button.
  const ModelControl* fallback = nullptr;
  for (const ModelControl& control : screen_.controls) {
    if (control.kind != ControlKind::Button || !control.enabled || !UnderPanel(control.key, "TermsPanel")) continue;
    if (fallback == nullptr) fallback = &control;
    const std::string words = ToLower(control.label + " " + control.name);
    for (const char* word : {"yes", "accept", "agree", "allow", "ok", "continue"}) {
      if (words.find(word) != std::string::npos) {
        PressControl(&control);
        return;
      }
    }
  }
  PressControl(fallback);
}

void Bot::DailyRewards(bool& acted) {
  if (!PanelUp("DailyRewards")) return;
  if (Listed("CloseReward", "DailyRewards")) {
    acted = PressShown("CloseReward", "DailyRewards");
    return;
  }
  for (const ModelControl& control : screen_.controls) {
    if (control.name == "Claim" && control.enabled && UnderPanel(control.key, "DailyRewards")) {
      acted = PressControl(&control);
      return;
    }
  }
  acted = PressShown("CloseWindow", "DailyRewards");
}

void Bot::MainMenu() {
  bool acted = false;
  DailyRewards(acted);
  if (acted) return;
  const bool shop = Listed("WeaponsBack");
  if (!shop) {
    // A visit of the weapon selection starts afresh each time.
    shopSteps_ = 0;
    shopBrowsed_ = false;
    shopDone_ = false;
    shopUpgrades_ = 0;
    shopFirst_.clear();
    shopCount_ = 0;
  }
  if (PanelUp("MainMenu")) {
    // Once the weapons are seen to, straight to the map: the weapon screen offers its play
    // button only while nothing there can be upgraded.
    if (shopVisited_ && PressShown("LoadMaps", "MainMenu")) return;
    PressShown("MainMenuPlay", "MainMenu");
  } else if (shop) {
    WeaponShop();
  } else if (PanelUp("LevelMap")) {
    levelChosen_ = false;
    swipes_ = 0;
    SectionMap();
  } else if (PanelUp("LevelList")) {
    LevelList();
  }
}

void Bot::WeaponShop() {
  ShopEntry shown;
  const bool showing = ReadShop(shown);
  const int coins = screen_.coins;
  if (!shopDone_ && showing) {
    if (!shopBrowsed_ && shopSteps_ > 0 && shown.name == shopFirst_) {
      // Round the whole list: it holds as many entries as the steps taken.
      shopBrowsed_ = true;
      shopCount_ = shopSteps_;
    }
    if (!shopBrowsed_) {
      if (shopSteps_ == 0) shopFirst_ = shown.name;
      // One look at every entry: grenades when short, an unlock when it can be paid.
      if (shown.grenades) {
        if (std::max(grenadesSeen_, 0) < options_.player.grenadeStock && shown.price >= 0 && coins >= shown.price &&
            PressShown("ADDGRENADES")) {
          return;
        }
      } else if (unlocks() && shown.locked && shown.price >= 0 && coins > shown.price && PressShown("UNLOCKBYCOINS")) {
        return;
      }
      if (PressShown("RIGHT")) {
        ++shopSteps_;
        return;
      }
      // No way to browse: take what is shown.
      shopBrowsed_ = true;
      shopCount_ = static_cast<int>(shop_.size());
    }
    // Then the gun to carry is shown (which equips it) and upgraded with what is left.
    const ShopEntry* carry = BestOpenGun();
    if (carry != nullptr && shown.name != carry->name && shopSteps_ < 3 * shopCount_) {
      if (PressShown("RIGHT")) {
        ++shopSteps_;
        return;
      }
    }
    if (shopUpgrades_ < upgradesPerVisit() && !shown.grenades && !shown.locked && !shown.upgraded &&
        shown.upgradePrice >= 0 && coins >= shown.upgradePrice && PressShown("UPGRADEWEAPON")) {
      ++shopUpgrades_;
      return;
    }
    shopDone_ = true;
  }
  shopVisited_ = true;
  if (!PressShown("MainMenuPlay", "WeaponSelectionScreen")) PressShown("WeaponsBack");
}

void Bot::SectionMap() {
  // The cards in the map's order; none before the level selection has set itself up.
  std::vector<const ModelControl*> cards;
  for (const ModelControl& control : screen_.controls) {
    if (control.kind == ControlKind::Button && UnderPanel(control.key, "Sections")) cards.push_back(&control);
  }
  if (cards.empty()) return;
  // The newest open section: the last card that takes a press whose section the player has
  // reached.
  int newest = -1;
  for (std::size_t s = 0; s < cards.size(); ++s) {
    if (cards[s]->enabled && UnlockedLevelsIn(static_cast<int>(s)) > 0) newest = static_cast<int>(s);
  }
  int target = RouteSection();
  if (target >= static_cast<int>(cards.size()) || target > newest) {
    routeError_ = "section " + std::to_string(target) + " is not open in this save (sections 0.." +
                  std::to_string(newest) + " are)";
    return;
  }
  if (target < 0) target = newest;
  if (target >= 0 && screen_.chosenSection != target) {
    PressControl(cards[static_cast<std::size_t>(target)]);
    return;
  }
  PressShown("MainMenuPlay", "LevelMap");
}

void Bot::ReadLevelRow(std::vector<RowButton>& row) const {
  row.clear();
  for (const ModelControl& control : screen_.controls) {
    int section = 0;
    int level = 0;
    if (control.kind != ControlKind::Button || !UnderPanel(control.key, "LevelList")) continue;
    if (!LevelLabel(control.label, section, level) || section != screen_.chosenSection) continue;
    row.push_back(RowButton{&control, level});
  }
}

bool Bot::SwipeTowards(int level) {
  if (swipes_ >= kMostSwipes) return false;
  // From the open level shown nearest the one sought, where the row lies is plain: the levels
  // stand side by side, one button's width apart.
  const RowButton* from = nullptr;
  for (const RowButton& button : row_) {
    if (!button.control->enabled || !button.control->coveredBy.empty()) continue;
    if (from == nullptr || std::abs(button.level - level) < std::abs(from->level - level)) from = &button;
  }
  if (from == nullptr) return false;
  const ScreenRect& rect = from->control->rect;
  const float sought = rect.centre().x + static_cast<float>(level - from->level) * rect.width;
  // A thumb's swipe covers a third of the screen at most.
  const float reach = static_cast<float>(screen_.screenWidth) / 3.0f;
  const float move = std::clamp(static_cast<float>(screen_.screenWidth) * 0.5f - sought, -reach, reach);
  if (!TouchModelControl(*from->control, kSwipeFinger).ok) return false;
  ++swipes_;
  swipeFrames_ = kSwipeFrames;
  swipeStep_ = move / static_cast<float>(kSwipeFrames);
  idleFrames_ = 0;
  return true;
}

bool Bot::Swiping() {
  if (swipeFrames_ <= 0) return false;
  // The finger slides on a little each frame, then lifts; the row has settled by the next look.
  if (!SlideFinger(kSwipeFinger, {swipeStep_, 0.0f}) || --swipeFrames_ == 0) {
    swipeFrames_ = 0;
    LiftFinger(kSwipeFinger);
    cooldown_ = kPressCooldown;
  }
  idleFrames_ = 0;
  return true;
}

void Bot::LevelList() {
  if (!levelChosen_) {
    ReadLevelRow(row_);
    const int target = RouteLevel();
    const int section = screen_.chosenSection;
    if (target >= 0) {
      const int count = LevelsIn(section);
      const int open = UnlockedLevelsIn(section);
      if (target >= count || target >= open) {
        routeError_ = target >= count ? "section " + std::to_string(section) + " has levels 0.." + std::to_string(count - 1)
                                      : "level " + std::to_string(target) + " of section " + std::to_string(section) +
                                            " is not open in this save (levels 0.." + std::to_string(open - 1) + " are)";
        return;
      }
      // The level is pressed once it shows whole, with its neighbours beside it; the row opens
      // at the player's progress, so one further back is swiped into view first.
      const RowButton* chosen = nullptr;
      bool before = target == 0;
      bool after = target == count - 1;
      for (const RowButton& button : row_) {
        if (button.level == target) chosen = &button;
        before = before || button.level == target - 1;
        after = after || button.level == target + 1;
      }
      if (chosen == nullptr || !before || !after) {
        SwipeTowards(target);
        return;
      }
      if (PressControl(chosen->control)) levelChosen_ = true;
      return;
    }
    // The newest open level: the last level button that takes a press.
    const ModelControl* newest = nullptr;
    for (const RowButton& button : row_) {
      if (button.control->enabled) newest = button.control;
    }
    if (PressControl(newest)) {
      levelChosen_ = true;
      return;
    }
    if (newest != nullptr) return;
    levelChosen_ = true;  // nothing to choose: play what the record holds
  }
  PressShown("MainMenuPlay", "LevelList");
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

int Bot::UnlockedLevelsIn(int section) const {
  const bool known = section >= 0 && static_cast<std::size_t>(section) < screen_.sections.size();
  return known ? screen_.sections[static_cast<std::size_t>(section)].levelsOpen : 0;
}

int Bot::LevelsIn(int section) const {
  const bool known = section >= 0 && static_cast<std::size_t>(section) < screen_.sections.size();
  return known ? screen_.sections[static_cast<std::size_t>(section)].levels : 0;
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
  const int sections = static_cast<int>(screen_.sections.size());
  if (static_cast<int>(sectionsFinished_.size()) < sections) sectionsFinished_.resize(static_cast<std::size_t>(sections));
  for (int s = 0; s < sections; ++s) {
    if (sectionsFinished_[static_cast<std::size_t>(s)]) continue;
    bool movedOn = false;
    for (int later = s + 1; later < sections && !movedOn; ++later) movedOn = UnlockedLevelsIn(later) > 1;
    if (UnlockedLevelsIn(s) >= LevelsIn(s) && movedOn) continue;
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
  const int levels = LevelsIn(won.section);
  return levels > 0 && won.level >= levels - 1;
}

void Bot::RouteMissionEnded(const MissionRecord& ended) {
  if (options_.route != BotRoute::Campaign || !ended.won) return;
  const int levels = LevelsIn(ended.section);
  if (levels <= 0 || ended.level < levels - 1) return;
  const int sections = static_cast<int>(screen_.sections.size());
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
  current_.weapon = !screen_.chosenWeapon.empty() ? screen_.chosenWeapon : hud.weapon.name;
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
