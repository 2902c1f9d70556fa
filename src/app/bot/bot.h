#pragma once
// Bot: the autoplay player. It plays from whatever the save holds, through the controls a person
// uses: it answers the consent question, claims the daily reward, spends coins in the weapon
// selection (unlocks, upgrades and grenades; the first two can be switched off to measure what
// they are worth), picks the newest open section and its newest open level, fights the mission
// (BotFighter) and moves on through the end screens — rate-us question, new-section
// announcement and section change included.
//
// Which level it plays is its choice of route (BotRoute): the newest open level of the newest
// open section (what the first sections' announcements lead a player to), a campaign that plays
// each section to its end before the next, or one chosen level again and again.
//
// It reads only the screen model, in the menus as in a mission: which screen is up, the controls
// shown and their texts (coins, prices, level numbers), the map's sections; what the weapon
// screen offers it remembers from its last look there, as a player does. It acts only through
// presses and swipes where the controls are on the screen, and the player's driver.
//
// Every decision is a pure function of what the screen showed and the bot's own seeded random
// numbers, so the same seed and save give the same run frame for frame. Between two presses the bot lets
// a few frames pass, as a thumb does, so that each screen has run its first frame.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/bot_fighter.h"
#include "app/records/mission_record.h"
#include "content/bot_players.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"

namespace fieldops {

class PlayerDriver;

/// Which level the bot plays next.
enum class BotRoute {
  /// The newest open level of the newest open section.
  Newest,
  /// The newest open level of the first section not played to its end: every section to its
  /// last level, then the next.
  Campaign,
  /// `BotOptions::section` and `level`, again and again.
  Fixed,
};

struct BotOptions {
  /// Unlock and upgrade weapons as the player does (grenades are bought either way).
  bool upgrades = true;
  /// Who plays: quickness, steadiness and what it buys.
  BotPlayer player;
  /// Seeds the bot's own choices (strafing, unsticking).
  std::uint32_t seed = 0;
  BotRoute route = BotRoute::Newest;
  /// The level of BotRoute::Fixed, both counted from 0.
  int section = 0;
  int level = 0;
};

class Bot {
 public:
  Bot(PlayerDriver& driver, const BotOptions& options);

  /// Decides and acts before the next frame (presses, the driver's wishes).
  void BeforeFrame();
  /// Notices what the frame changed. Returns the record of a mission that ended in this frame;
  /// the caller then sends the application to the background and back.
  const MissionRecord* AfterFrame();

  const std::vector<MissionRecord>& missions() const { return missions_; }
  /// Frames since the bot last made progress (a press that changed something, a mission
  /// frame); a stuck run can be stopped on it.
  std::int64_t framesWithoutProgress() const { return idleFrames_; }
  /// What the bot is looking at, for a stuck-run message.
  std::string Describe() const;
  /// Why the route cannot be played from this save (the chosen level is not open, or not in the
  /// catalogue); empty while it can. The run stops on it.
  const std::string& routeError() const { return routeError_; }
  /// The campaign has won the last level of the last section: there is nothing left to play.
  bool campaignComplete() const { return campaignComplete_; }

 private:
  /// One entry of the weapon screen as the bot last saw it.
  struct ShopEntry {
    std::string name;
    bool grenades = false;
    bool locked = false;
    /// The unlock price (shown while the gun is locked; -1 when never seen) and the next
    /// upgrade's price (-1 while locked).
    int price = -1;
    int upgradePrice = -1;
    /// Shown open with no upgrade left to buy.
    bool upgraded = false;
  };

  void Consent();
  void MainMenu();
  void DailyRewards(bool& acted);
  void WeaponShop();
  void SectionMap();
  void LevelList();
  /// Starts a swipe of the level row toward `level` (from 0), from the open level shown
  /// nearest it; true when the finger went down.
  bool SwipeTowards(int level);
  /// Carries a swipe under way on by one frame; false when none is.
  bool Swiping();
  void Mission();
  void EndScreens();

  // What the screen shows.
  /// Whether some control's object path runs through an object named `panel`.
  bool Listed(std::string_view name, std::string_view panel = {}) const;
  bool PanelUp(std::string_view panel) const;
  const ModelText* TextNamed(std::string_view name) const;
  /// The weapon screen's entry on show; false when its name is not shown.
  bool ReadShop(ShopEntry& shown) const;
  /// Notes the entry on show (and the grenades carried) in the bot's picture of the shop.
  void RememberShop();
  /// The level buttons of the level row listed now, with the level (from 0) each stands for.
  struct RowButton {
    const ModelControl* control = nullptr;
    int level = 0;
  };
  void ReadLevelRow(std::vector<RowButton>& row) const;

  /// Whether an unlock or an upgrade (or grenades) could be bought now: worth going to the
  /// menu instead of straight on. Judged from what the weapon screen showed last.
  bool ShoppingWorthwhile() const;
  /// The gun the bot carries: the dearest open one it has seen (a gun never seen with a price
  /// came free), the later in the list on a tie. Null before the shop was seen.
  const ShopEntry* BestOpenGun() const;

  // The route: which section and level to choose, and what the end screen leads to.
  /// The section the route plays next (-1: the newest open section, as the cards show it).
  int RouteSection();
  /// Open levels of `section` (0 for none).
  int UnlockedLevelsIn(int section) const;
  /// Levels of `section` (0 for none).
  int LevelsIn(int section) const;
  /// The level the route plays next in the shown section (-1: the newest open one).
  int RouteLevel() const;
  /// The end screen's way on after a win: true to go back to the menu (and choose there).
  bool RouteLeavesAfterWin(const MissionRecord& won) const;
  /// Marks the route's progress after a mission.
  void RouteMissionEnded(const MissionRecord& ended);

  // The record: what a mission is noted with as it starts, runs and ends, as the screen shows it.
  void RecordStart();
  void RecordFrame();
  void RecordEnd();
  /// The shown, uncovered control named `name` (under `panel` when given), or null.
  const ModelControl* Shown(std::string_view name, std::string_view panel = {}) const;
  /// Presses it; then waits a few frames. True when pressed.
  bool PressShown(std::string_view name, std::string_view panel = {});
  bool PressControl(const ModelControl* control);
  bool unlocks() const { return options_.upgrades && options_.player.unlocks; }
  int upgradesPerVisit() const { return options_.upgrades ? options_.player.upgradesPerVisit : 0; }

  PlayerDriver& driver_;
  BotOptions options_;
  BotFighter fighter_;

  ScreenModelBuilder builder_;
  ScreenModel screen_;
  /// The screen was read after the last frame and nothing has run since: the next frame's
  /// decision reads it again instead of building it twice (the bot's largest cost).
  bool screenCurrent_ = false;
  int cooldown_ = 0;
  std::int64_t idleFrames_ = 0;
  std::vector<MissionRecord> missions_;
  MissionRecord current_;
  bool inMission_ = false;
  bool recorded_ = false;
  bool levelChosen_ = false;
  // The weapon shop's visit: browsing steps done, the whole list seen, the plan reached.
  int shopSteps_ = 0;
  bool shopBrowsed_ = false;
  bool shopDone_ = false;
  int shopUpgrades_ = 0;
  /// The entry the visit opened on (the list has gone round when it shows again), and the
  /// entries the list holds.
  std::string shopFirst_;
  int shopCount_ = 0;
  /// The weapon selection was seen to since the last mission.
  bool shopVisited_ = false;
  /// The shop as last seen, in its list's order, and the grenades carried (-1: not seen).
  std::vector<ShopEntry> shop_;
  int grenadesSeen_ = -1;
  /// Swipes of the level row in this visit of the level list, and the one under way: frames
  /// left and pixels a frame.
  int swipes_ = 0;
  int swipeFrames_ = 0;
  float swipeStep_ = 0.0f;
  std::vector<RowButton> row_;
  // The route's state.
  std::string routeError_;
  bool campaignComplete_ = false;
  /// Sections whose last level the campaign has won in this run.
  std::vector<bool> sectionsFinished_;
  // The record's state: the player's hit points as last seen.
  float lastHitPoints_ = -1.0f;
  /// The coins shown in the mission's last running frame: the pay-out is what the end adds.
  int coinsBefore_ = -1;
};

}  // namespace fieldops
